// One of two definitions of the same routine: the one-definition check must
// name it.
int one_definition_fixture_routine() { return 1; }
