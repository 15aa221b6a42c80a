// The least versions of functions whose own sources are not written yet:
// each does only what its callers need to go on.
