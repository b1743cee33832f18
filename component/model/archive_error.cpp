/*
 * Builds the archive's exception: its message is the cause's short name, a colon, a space and the
 * caller's detail, and the cause is kept apart so callers can branch on it.
 */
#include "component/model/archive_error.h"

namespace lanmo {

ArchiveError::ArchiveError(Cause cause, const std::string& detail)
    : std::runtime_error(std::string(CauseName(cause)) + ": " + detail), cause_(cause)
{
}

const char* ArchiveError::CauseName(Cause cause)
{
    switch (cause) {
    case Cause::EndOfFile: return "end of file";
    case Cause::BadIndex: return "bad index";
    case Cause::BadClass: return "bad class";
    case Cause::BadSchema: return "bad schema";
    case Cause::Malformed: return "malformed archive";
    case Cause::TooDeep: return "objects nested too deeply";
    case Cause::WriteFailed: return "write failed";
    }
    // Reached only for a value that matches no listed cause, such as one cast from an out-of-range
    // integer.
    return "archive error";
}

} // namespace lanmo
