/*
 * Finds and runs message-map handlers by walking from an object's own table through each base
 * table in turn until an entry matches.
 */
#include "afx/AfxCmdTarget.h"

BOOL CCmdTarget::OnCmdMsg(UINT nID)
{
    const AfxMessageEntry* entry = FindMessageEntry(WM_COMMAND, nID);
    if (!entry)
        return FALSE;
    entry->call(this, 0, 0);
    return TRUE;
}

const AfxMessageEntry* CCmdTarget::FindMessageEntry(UINT message, UINT nID) const
{
    for (const AfxMessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const AfxMessageEntry* entry = map->entries; entry->call; ++entry) {
            // Only WM_COMMAND entries compare the id; any other message matches on its message
            // code alone.
            if (entry->message == message && (message != WM_COMMAND || entry->id == nID))
                return entry;
        }
    }
    return nullptr;
}

const AfxMessageMap* CCmdTarget::ClassMessageMap()
{
    // The end of every chain: an empty table with no base.
    static const AfxMessageEntry entries[] = {{0, 0, nullptr}};
    static const AfxMessageMap map = {nullptr, entries};
    return &map;
}

const AfxMessageMap* CCmdTarget::GetMessageMap() const
{
    return ClassMessageMap();
}
