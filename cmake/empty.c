/* The shared library's own object: everything else comes whole from libzqcore.a. */
int zq_shared_library_anchor_;
