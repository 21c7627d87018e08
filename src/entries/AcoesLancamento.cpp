#include "entries/AcoesLancamento.h"

#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "documents/UPreencheDocumentos.h"
#include "entries/ExclusaoLancPro.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Dialogos.h"

namespace AcoesLancamento {

bool PodeDirecao(const QString &direito, const QString &debCred, bool excluir)
{
    if (DireitosUsuario::Flag(direito) != u"S")
        return true;
    const bool debito = debCred != u"C";
    if (DireitosUsuario::Flag(direito + (debito ? QStringLiteral("DEB") : QStringLiteral("CRED"))) != u"N")
        return true;
    Dialogos::MessageBox(QStringLiteral("Desculpe mas você não tem permissão para %1 lançamentos a %2.\rConsulte o usuário administrador do sistema.")
                             .arg(excluir ? QStringLiteral("excluir") : QStringLiteral("efetuar"),
                                  debito ? QStringLiteral("débito") : QStringLiteral("crédito")),
                         QStringLiteral("Atenção (Permissões)"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    return false;
}

bool PodeLancar()
{
    return RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_LancaCaixaouCC"));
}

void Recibo(QWidget *dono, ds::DataSet &d, const QSqlDatabase &db, const QString &recLocPro, int codigo,
            const std::function<DadosRecibo()> &dados)
{
    if (d.state() != ds::DataSetState::Browse) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, você está editando um registro neste momento, não será possível fazer o lançamento!"),
                             QStringLiteral("[ATENÇÃO]"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }
    if (ExclusaoLancPro::LivroDoLancamento(db, recLocPro, codigo) == u"NAO"
        && Dialogos::MessageDlg(QStringLiteral("Registro não lançado no caixa ou conta corrente.\r\rDeseja imprimir o recibo assim mesmo?"),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
               != Dialogos::Sim)
        return;
    TFrm_PreencheDocumentos documentos(dono);
    documentos.Preencher(dados());
    documentos.exec();
}

} // namespace AcoesLancamento
