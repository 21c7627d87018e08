#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the addresses the program hands to QDesktopServices for a scheme
// (QDesktopServices::setUrlHandler(scheme, &receptor, "abrir")) instead of opening them.
class ReceptorUrl : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> abertas;
public slots:
    void abrir(const QUrl &url) { abertas << url; }
};
