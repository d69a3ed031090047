#include "InfoDictionary.h"

#include "InfoDictionaryValues.h"

namespace gorvina {

const InfoDictionary &InfoDictionary::compiled()
{
    static const InfoDictionary info = [] {
        InfoDictionary d;
        d.identifier = QStringLiteral(GORVINA_INFO_IDENTIFIER);
        d.name = QStringLiteral(GORVINA_INFO_NAME);
        d.shortVersion = QStringLiteral(GORVINA_INFO_VERSION);
        d.build = QStringLiteral(GORVINA_INFO_BUILD);
        const QString release = QStringLiteral(GORVINA_INFO_RELEASE).toUpper();
        d.releaseBuild = release == u"ON" || release == u"TRUE" || release == u"1";
        d.rumAppId = QStringLiteral(GORVINA_INFO_RUM_APP_ID);
        d.rumConfigAddress = QStringLiteral(GORVINA_INFO_RUM_CONFIG_ADDRESS);
        d.analyticsAppKey = QStringLiteral(GORVINA_INFO_APP_KEY);
        d.analyticsHostEU = QStringLiteral(GORVINA_INFO_ANALYTICS_HOST_EU);
        d.analyticsHostUS = QStringLiteral(GORVINA_INFO_ANALYTICS_HOST_US);
        d.updateHost = QStringLiteral(GORVINA_INFO_UPDATE_HOST);
        d.storeIdentifier = QStringLiteral(GORVINA_INFO_STORE_ID);
        d.supportUrl = QStringLiteral(GORVINA_INFO_SUPPORT_URL);
        d.privacyUrl = QStringLiteral(GORVINA_INFO_PRIVACY_URL);
        return d;
    }();
    return info;
}

} // namespace gorvina
