# Tests of the mail module: page group.
