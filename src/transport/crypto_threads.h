/* Thread set-up of the crypto library. OpenSSL 3 locks for itself, so no callbacks are
 * registered; the lock array (there from the library's load, never destroyed) is kept for the
 * companion interface, and setting up or shutting down has nothing left to do. Also the stubs of
 * the companion loader interface that the built-in provider does not use. */
#ifndef ZQ_TRANSPORT_CRYPTO_THREADS_H
#define ZQ_TRANSPORT_CRYPTO_THREADS_H

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

int ThreadSetup(void);
int ThreadShutdown(void);
void ThreadLock(int mode, int n, const char *file, int line);
unsigned long ThreadID(void);

void *EncSharedLibraryOpen(const char *fileName);
void EncSharedLibraryClose(void *libHandle);
void *EncSharedLibraryGetFunction(void *libHandle, const char *functionName);
int CheckEncryptionLibrary(int encryptLevel);

ZQ_EXTERN_C_END

#endif
