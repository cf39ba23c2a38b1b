#ifndef PARAMTABLE_READERSANDBOX_H
#define PARAMTABLE_READERSANDBOX_H

// The confinement of a child process that parses an untrusted file with a
// library we cannot fix (FreeXL for .xls). Called in the child right after
// fork, before the file is opened. Afterwards the child:
//   - holds only `keepFd`, moved to descriptor 0, and room for exactly one
//     more descriptor (the workbook it opens next): once that is open, no
//     file, socket or pipe can be opened, and no descriptor closed or copied;
//   - may open files for reading only, write only to descriptor 0, never
//     execute or map executable memory, never signal another process;
//   - cannot write files (file-size limit 0), dump core, or grow its address
//     space past `addressSpaceBudget` bytes over what it already maps;
//   - runs with no_new_privs, so no set-uid program can ever raise it.
// Anything else the kernel refuses with EPERM.
//
// Uses only async-signal-safe calls (the parent may have other threads).
// Returns false when the kernel refused a step; the caller must then give up
// (exit) rather than parse unconfined.

#include <cstddef>

namespace readersandbox
{

bool enter(int keepFd, std::size_t addressSpaceBudget);

// Character sets FreeXL converts from; loading their converters before the
// sandbox closes means no converter module has to be opened afterwards.
void preloadConverters();

} // namespace readersandbox

#endif // PARAMTABLE_READERSANDBOX_H
