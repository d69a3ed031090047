#pragma once

#include <QString>

namespace gorvina {

// The application's information dictionary: values fixed when the program is built. Tests build
// their own instead of reading the compiled-in one.
struct InfoDictionary
{
    QString identifier;
    QString name;
    QString shortVersion;
    QString build;
    bool releaseBuild = false;
    QString rumAppId;
    QString rumConfigAddress;
    QString analyticsAppKey;
    // Base URLs of the event service, by the region named in the app key.
    QString analyticsHostEU;
    QString analyticsHostUS;
    QString updateHost;
    QString storeIdentifier;
    QString supportUrl;
    QString privacyUrl;

    // Used when the build sets no identifier.
    static QString defaultIdentifier()
    {
        using namespace Qt::StringLiterals;
        return u"app.gorvina.Gorvina"_s;
    }

    static const InfoDictionary &compiled();
    // The identifier, or the default one when it is empty.
    QString effectiveIdentifier() const { return identifier.isEmpty() ? defaultIdentifier() : identifier; }
};

} // namespace gorvina
