/*
 * Turns the text constants fixed at build time into one InfoDictionary of QStrings. The object is
 * built on the first call of compiled() and kept in a function-local static, so later calls hand
 * out a reference to the same unchanging values.
 */
#include "InfoDictionary.h"

#include "InfoDictionaryValues.h"

namespace gorvina {

const InfoDictionary &InfoDictionary::compiled()
{
    static const InfoDictionary info = [] {
        InfoDictionary d;
        d.identifier = QString::fromUtf8(GORVINA_INFO_IDENTIFIER);
        d.name = QString::fromUtf8(GORVINA_INFO_NAME);
        d.shortVersion = QString::fromUtf8(GORVINA_INFO_VERSION);
        d.build = QString::fromUtf8(GORVINA_INFO_BUILD);
        const QString release = QString::fromUtf8(GORVINA_INFO_RELEASE).toUpper();
        // The text was upper-cased first, so "on", "True" and "1" count as a release build; "yes"
        // or an empty text does not.
        d.releaseBuild = release == u"ON" || release == u"TRUE" || release == u"1";
        d.rumAppId = QString::fromUtf8(GORVINA_INFO_RUM_APP_ID);
        d.rumConfigAddress = QString::fromUtf8(GORVINA_INFO_RUM_CONFIG_ADDRESS);
        d.analyticsAppKey = QString::fromUtf8(GORVINA_INFO_APP_KEY);
        d.analyticsHostEU = QString::fromUtf8(GORVINA_INFO_ANALYTICS_HOST_EU);
        d.analyticsHostUS = QString::fromUtf8(GORVINA_INFO_ANALYTICS_HOST_US);
        d.updateHost = QString::fromUtf8(GORVINA_INFO_UPDATE_HOST);
        d.storeIdentifier = QString::fromUtf8(GORVINA_INFO_STORE_ID);
        d.supportUrl = QString::fromUtf8(GORVINA_INFO_SUPPORT_URL);
        d.privacyUrl = QString::fromUtf8(GORVINA_INFO_PRIVACY_URL);
        return d;
    }();
    return info;
}

} // namespace gorvina
