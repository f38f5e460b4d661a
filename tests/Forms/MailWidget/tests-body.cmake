# Tests of the mail module: body group.
