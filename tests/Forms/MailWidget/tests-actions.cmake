# Tests of the mail module: actions group.
