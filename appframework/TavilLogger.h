#pragma once
// The one message handler of the program. Debug, info and warning messages are
// dropped; critical, fatal and messages of any other type become one line of
// "TAVIL.log" in the home folder and of standard error; fatal messages (and
// every message that begins with a failed-connection report) then abort.
//
// Thread safety: any thread may raise a message; one lock serialises the
// writing, so the lines of two threads never interleave.

#include <QFlags>

class TavilLogger
{
public:
    // Only LogCritical is consulted: while it is set, critical messages are
    // written. The other two values are kept in the mask without effect.
    enum Option { LogDebug = 1, LogCritical = 2, LogWarning = 4 };
    Q_DECLARE_FLAGS(Options, Option)

    friend constexpr Options operator|(Option a, Option b) noexcept { return Options(a) | b; }

    /// The handler: `type` is the toolkit's message type number (debug 0,
    /// warning 1, critical 2, fatal 3, info 4), `message` UTF-8 text.
    static void tavilMessageOutput(int type, const char* message);

    /// Installs the handler as the toolkit's message handler, through an
    /// adapter that passes the type number and the message's UTF-8 bytes.
    static void install();

    static Options getMask();
    static void setMask(Options mask);
};
