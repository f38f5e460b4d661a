# Tests of the shared widgets: views.
