#include "shell/CopiaSeguranca.h"

#include "common/library/Instalacao.h"
#include "platform/ui/Dialogos.h"

#include <QFileInfo>
#include <QProcess>
#include <QWidget>

namespace CopiaSeguranca {

QString Programa()
{
    return Instalacao::PastaExecutavel() + QStringLiteral("/backup-velquora");
}

void Executar(QWidget *janelaPrincipal)
{
    const QString programa = Programa();
    if (!QFileInfo(programa).isFile()) {
        Dialogos::MessageBox(QStringLiteral("Aplicativo de cópia de segurança não encontrado na pasta do Velquora!"),
                             QStringLiteral("Atenção!"), Dialogos::MB_ICONERROR);
        return;
    }
    const int resposta = Dialogos::MessageDlg(
        QStringLiteral("Atenção! Para efetuar a cópia de segurança o Velquora deve estar fechado em todas as "
                       "estações.\r\rPermite fechar o Velquora e abrir o aplicativo de Backup?"),
        Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao);
    if (resposta != Dialogos::Sim)
        return;
    // A refused close (pending instalments) leaves the program open: no backup then.
    if (!janelaPrincipal->close())
        return;
    const QString pasta = Instalacao::PastaExecutavel();
    QProcess::startDetached(programa, {pasta}, pasta);
}

} // namespace CopiaSeguranca
