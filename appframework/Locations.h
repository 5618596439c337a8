#pragma once
// The user's standard folders, the folders shared by all users and the
// user's full name. Results are absolute paths with "/" separators and no
// trailing separator; nothing is created, checked or cached, and every
// function is reentrant.

#include <QString>

namespace Tavil {

class Locations
{
public:
    /// The home folder itself.
    static QString userDocumentsFolder();
    /// The desktop's pictures folder (home + "/Pictures" unless configured).
    static QString userPicturesFolder();
    /// The desktop folder (home + "/Desktop" unless configured).
    static QString userDesktopFolder();
    /// This user's application data: $XDG_DATA_HOME (default ~/.local/share).
    static QString currentUserAppDataFolder();
    /// All users' application data: the first entry of $XDG_DATA_DIRS
    /// (default /usr/local/share).
    static QString allUsersAppDataFolder();
    /// The folder shared with other users (the desktop's public share).
    static QString commonDocuments();
    /// The full name of the real user from the user database, decoded as
    /// UTF-8; empty when there is no entry or no name.
    static QString getRealUserName();

    /// The full name within a gecos field: the text up to its first ",".
    /// Null gives an empty text.
    static QString fullNameFromGecos(const char* gecos);
};

} // namespace Tavil
