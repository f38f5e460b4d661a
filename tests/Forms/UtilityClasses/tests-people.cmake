# Tests of the shared widgets: people.
