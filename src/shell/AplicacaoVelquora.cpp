/*
 * Catches what event handlers throw and hands it to one private method, which drops the silent
 * abort and gives other standard exceptions to the stored handler, or to nobody when none is set.
 */
#include "shell/AplicacaoVelquora.h"

#include "platform/core/EAbort.h"
#include "platform/ui/TratamentoErro.h"

#include <QLibraryInfo>
#include <QLocale>

AplicacaoVelquora::AplicacaoVelquora(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool AplicacaoVelquora::CarregarTraducoesQt()
{
    // A second call must not install the translator twice; the guarded pointer turns null if the
    // translator is destroyed.
    if (m_traducaoQt)
        return true;
    auto *traducao = new QTranslator(this);
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    installTranslator(traducao);
    m_traducaoQt = traducao;
    return true;
}

void AplicacaoVelquora::DefinirTratadorErros(Tratador tratador)
{
    m_tratador = std::move(tratador);
    DefinirTratadorErro([this](std::exception_ptr erro) { tratar(erro); });
}

void AplicacaoVelquora::tratar(std::exception_ptr erro) const
{
    try {
        std::rethrow_exception(erro);
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        if (m_tratador)
            m_tratador(e);
    }
}

bool AplicacaoVelquora::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        tratar(std::current_exception());
    }
    // An event whose handler threw is reported as not handled.
    return false;
}
