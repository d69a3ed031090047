#pragma once

class QNetworkAccessManager;

namespace gorvina {

// One manager for the whole process, owned by the application object so it goes away before Qt does.
QNetworkAccessManager &sharedNetworkAccess();

} // namespace gorvina
