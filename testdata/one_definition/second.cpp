// The second definition of the routine in first.cpp.
int one_definition_fixture_routine() { return 2; }
