# Tests of the shared widgets: controls.
