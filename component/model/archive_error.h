#pragma once
// The one exception type of the archive. Readers of whole documents catch it
// and report; nothing below them swallows it.

#include <stdexcept>
#include <string>

namespace lanmo {

class ArchiveError : public std::runtime_error {
public:
    enum class Cause {
        EndOfFile,   // the data ends before what a length, count or record needs
        BadIndex,    // a back-reference to an entry not read yet, an index of
                     // the wrong kind (object for class or class for object),
                     // or the index limit passed
        BadClass,    // unregistered or too long class name, abstract class,
                     // or a stored object not of the required kind
        BadSchema,   // a non-versionable class stored with another schema
        Malformed,   // an object claimed by a second owner or by its own
                     // descendant, or a value no writer produces
        TooDeep,     // object records nested beyond the reader's limit
        WriteFailed, // the device refused bytes while storing
    };

    ArchiveError(Cause cause, const std::string& detail);

    Cause cause() const { return cause_; }
    static const char* CauseName(Cause cause);

private:
    Cause cause_;
};

} // namespace lanmo
