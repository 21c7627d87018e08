#pragma once

#include "platform/ui/AreaTrabalho.h"

#include <QList>
#include <QUrl>

// Records what the program hands to the desktop (files, folders, addresses)
// instead of opening it, and answers with `aceitar`.
class GravadorAreaTrabalho
{
public:
    explicit GravadorAreaTrabalho(bool aceitar = true)
    {
        AreaTrabalho::InstalarManipulador([this, aceitar](const QUrl &url) {
            abertos.append(url);
            return aceitar;
        });
    }
    ~GravadorAreaTrabalho() { AreaTrabalho::InstalarManipulador({}); }
    GravadorAreaTrabalho(const GravadorAreaTrabalho &) = delete;
    GravadorAreaTrabalho &operator=(const GravadorAreaTrabalho &) = delete;

    QList<QUrl> abertos;
};
