// CCmdTarget: the base of every object that takes messages and commands through a message map.
// A message map is a static table per class, written with BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP,
// that names the handler of each message or command the class takes and chains to the table of
// its base class; the first table in the chain that names a handler wins.
#pragma once

#include <windows.h>

#include "afx/AfxRes.h"

// Marks a member function as a message handler (documentation only).
#define afx_msg

class CCmdTarget;

// Unpacks a message's parameters and calls the handler of a class.
typedef LRESULT (*AfxMessageCall)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AfxMessageEntry {
    UINT message;       // WM_COMMAND for a command
    UINT id;            // the command's id; 0 for other messages
    AfxMessageCall call; // null ends a table
};

struct AfxMessageMap {
    const AfxMessageMap* (*base)(); // the base class's table, or null
    const AfxMessageEntry* entries;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Runs the handler of command `nID`; FALSE when nothing handles it.
    virtual BOOL OnCmdMsg(UINT nID);

protected:
    // The entry for `message` (and, for WM_COMMAND, the command `nID`) in this object's chain.
    const AfxMessageEntry* FindMessageEntry(UINT message, UINT nID) const;

    static const AfxMessageMap* ClassMessageMap();
    virtual const AfxMessageMap* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                    \
protected:                                       \
    static const AfxMessageMap* ClassMessageMap(); \
    const AfxMessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AfxMessageMap* theClass::GetMessageMap() const { return ClassMessageMap(); } \
    const AfxMessageMap* theClass::ClassMessageMap()                                  \
    {                                                                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const AfxMessageEntry entries[] = {

#define END_MESSAGE_MAP()                                                       \
        {0, 0, nullptr}};                                                       \
        static const AfxMessageMap map = {&TheBaseClass::ClassMessageMap, entries}; \
        return &map;                                                            \
    }

// A command (menu item, accelerator, button click) handled by `memberFxn`, written &Class::Name.
#define ON_COMMAND(id, memberFxn)                                                 \
    {WM_COMMAND, static_cast<UINT>(id), [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT { \
         (static_cast<ThisClass*>(target)->*(memberFxn))();                       \
         return 0;                                                                \
     }},
