#pragma once
#include <QByteArray>
#include <QString>

// One HTTP GET, blocking until it ends. Gives the response body as bytes; a
// failed connection, a time-out or a status other than 2xx gives an empty body.
// Connect time-out 10 s, whole request 30 s, redirects not followed.
// The URL carries account passwords: it is never logged.
QByteArray httpGet(const QString& url);
