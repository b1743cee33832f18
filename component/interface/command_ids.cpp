/*
 * Looks up the command for an insert-object kind in a fixed 27-entry table indexed by kind.
 */
#include "component/interface/command_ids.h"

#include <array>

namespace lanmo::cmd {

int InsertObjectCommand(int kind)
{
    static constexpr std::array<int, 27> kCommands = {
        33068, 33075, 33231, 33185, 33161, 33134, 33176, 33182, 33181, 2867,  // 0..9
        33180, 2853,  2863,  33178, 33137, 33162, 33183, 2864,  33232, 33338, // 10..19
        2866,  33070, 33114, 2884,  41704, 2852,  57856,                      // 20..26
    };
    // Kinds -1 and 27, like any kind outside 0..26, return 0.
    if (kind < 0 || kind >= static_cast<int>(kCommands.size()))
        return 0;
    return kCommands[static_cast<std::size_t>(kind)];
}

} // namespace lanmo::cmd
