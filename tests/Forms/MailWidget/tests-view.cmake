# Tests of the mail module: view group.
