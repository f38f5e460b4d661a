# Tests of the mail module: list group.
