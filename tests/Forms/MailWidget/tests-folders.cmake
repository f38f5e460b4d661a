# Tests of the mail module: folders group.
