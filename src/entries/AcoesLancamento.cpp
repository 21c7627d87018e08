#include "entries/AcoesLancamento.h"

#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "documents/UPreencheDocumentos.h"
#include "entries/ExclusaoLancPro.h"
#include "entries/ULancRepasseContasPagar.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace AcoesLancamento {

void Aviso(const QString &texto, const QString &titulo, unsigned icone)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | icone);
}

bool Pergunta(const QString &texto, const QString &titulo)
{
    if (titulo.isEmpty())
        return Dialogos::MessageDlg(texto, Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao) == Dialogos::Sim;
    return Dialogos::MessageBox(texto, titulo, Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION) == Dialogos::Sim;
}

QVariant Ler(const QSqlDatabase &db, const QString &sql, const QVariant &p)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("P"), p);
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

QCheckBox *Caixa(QWidget *pai, const char *nome, const char *texto)
{
    auto *c = new QCheckBox(QString::fromUtf8(texto), pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

QButtonGroup *GrupoOpcoes(QGroupBox *caixa, const QStringList &textos)
{
    auto *grupo = new QButtonGroup(caixa);
    auto *linha = new QHBoxLayout(caixa);
    for (const QString &texto : textos) {
        auto *r = new QRadioButton(texto, caixa);
        grupo->addButton(r, grupo->buttons().size());
        linha->addWidget(r);
    }
    return grupo;
}

void AvisoMesSubstituido()
{
    Aviso(QStringLiteral("Mês de referência não pode ser menor do que a data de início da locação.\rMês de referência será substituído "
                         "pelo mês de início da locação."),
          QStringLiteral("Atenção (Mês de Referência)"));
}

bool ConfirmaExclusaoComContaPagar(const QSqlDatabase &db, const QString &contaPagar, const QVariant &fornecedor)
{
    return Pergunta(QStringLiteral("Atenção, lançamento vinculado com a conta a pagar ") + contaPagar + QStringLiteral(" do fornecedor ")
                    + Ler(db, QStringLiteral("select FO_NOME from FORNECEDORES where FO_CODIGO = :P"), fornecedor).toString()
                    + QStringLiteral(".\r\rConta a pagar não será alterada caso este lançamento for excluído.\r\rDeseja prosseguir com a "
                                     "exclusão deste lançamento?"));
}

void ContaPagar(QWidget *dono, const QSqlDatabase &db, ContaPagarRepasse::Dados pagar, const QDate &primeiro, int parcelas)
{
    pagar.nomeFornecedor = Ler(db, QStringLiteral("select FO_NOME from FORNECEDORES where FO_CODIGO = :P"), pagar.fornecedor).toString();
    Tfrm_DadosRepasseContaPagar dialogo(dono, db, pagar);
    for (const ContaPagarRepasse::Parcela &p : ContaPagarRepasse::ParcelasDoCredito(pagar.totalCredito, qMax(parcelas, 1), primeiro))
        dialogo.AdicionarParcela(p);
    dialogo.exec();
}

bool PodeDirecao(const QString &direito, const QString &debCred, bool excluir)
{
    if (DireitosUsuario::Flag(direito) != u"S")
        return true;
    const bool debito = debCred != u"C";
    if (DireitosUsuario::Flag(direito + (debito ? QStringLiteral("DEB") : QStringLiteral("CRED"))) != u"N")
        return true;
    Aviso(QStringLiteral("Desculpe mas você não tem permissão para %1 lançamentos a %2.\rConsulte o usuário administrador do sistema.")
              .arg(excluir ? QStringLiteral("excluir") : QStringLiteral("efetuar"), debito ? QStringLiteral("débito") : QStringLiteral("crédito")),
          QStringLiteral("Atenção (Permissões)"));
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
        Aviso(QStringLiteral("Desculpe, você está editando um registro neste momento, não será possível fazer o lançamento!"),
              QStringLiteral("[ATENÇÃO]"));
        return;
    }
    if (ExclusaoLancPro::LivroDoLancamento(db, recLocPro, codigo) == u"NAO"
        && !Pergunta(QStringLiteral("Registro não lançado no caixa ou conta corrente.\r\rDeseja imprimir o recibo assim mesmo?")))
        return;
    TFrm_PreencheDocumentos documentos(dono);
    documentos.Preencher(dados());
    documentos.exec();
}

} // namespace AcoesLancamento
