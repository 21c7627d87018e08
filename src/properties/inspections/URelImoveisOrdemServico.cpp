/*
 * Lays out and fills a service order printed on one page. The constructor declares an in-memory
 * dataset of text fields and a single detail band whose labels and field texts refer to those
 * fields by name, then hands the dataset to the base report. Preencher later replaces the
 * dataset's contents with one row, taken from the current order, the property passed in and a few
 * reads from the database. The field names tie the two halves together, so a renamed field has to
 * change in the declarations, in the band and in the fill.
 */
#include "properties/inspections/URelImoveisOrdemServico.h"

#include "common/data/Cadeia.h"
#include "common/data/ComandosSql.h"
#include "common/data/UDM.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Instalacao.h"
#include "platform/core/Relogio.h"
#include "properties/inspections/OrdensServico.h"
#include "properties/inspections/UCad_ImovelOrdemServico.h"
#include "properties/reports/SituacaoImoveis.h"

#include <QLocale>

namespace {

// These are created as text of up to 300 characters, dates and amounts included, because Preencher
// stores them already formatted. The two long texts are declared apart, with 1200.
constexpr const char *Campos[] = {
    "IO_CODIGO",  "IO_IMOVEL", "IO_SITUACAO", "IO_FORNECEDOR", "IO_DATA",           "IO_VALOR",          "IO_HORA",
    "IO_TELEFONE", "IO_CELULAR", "IO_COBRANCA", "IO_FORMAPGTO", "IO_LOCATARIO",     "IO_MORADOR",        "IO_FORNECEDORNOME",
    "SITUACAO",   "LOCACOES",  "PROPRIETARIO_NOME", "PROPRIETARIO_FONE", "IM_CODIGO", "IM_ENDERECO", "IM_ENDERECOCOMPL", "BA_NOME",
    "CI_NOME",    "STATUS",
};

// The layout gives a line of text a box 16 high, so a size much above 11 also needs taller boxes
// and larger steps of `y`.
QFont Fonte(bool negrito)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(negrito);
    return f;
}

} // namespace

TFrm_RelImoveisOrdemServico::TFrm_RelImoveisOrdemServico(QObject *owner, TDM &dm)
    : TFrm_RelPaiSimples(owner, dm)
{
    SetTitulo(QStringLiteral("Ordem de Serviço"));
    // The time and the user are read while the report is being built, so filling it later does not
    // change them.
    LblDescr->setTexto(QStringLiteral("Hora: ") + QLocale().toString(Relogio::Agora().time(), QLocale::LongFormat) + QStringLiteral("    Usuário: ")
                       + Instalacao::LoginUsuarioLogado());
    RLBand3->setVisible(false);
    for (const char *c : Campos)
        cdstemp.addFieldDef(QString::fromLatin1(c), ds::FieldType::String, 300);
    cdstemp.addFieldDef(QStringLiteral("IO_DESCRICAO"), ds::FieldType::String, 1200);
    cdstemp.addFieldDef(QStringLiteral("IO_AVALIACAOORCAMENTO"), ds::FieldType::String, 1200);
    // Comes after the last addFieldDef, since the dataset is built from the definitions present at
    // this point.
    cdstemp.createDataSet();

    RLDetalhe = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 520);
    // `y` is the vertical position shared by the three helpers below, which capture it by
    // reference. `titulo` and `texto` move it down, `par` does not. The first title is drawn at 4
    // and leaves 26, where the first pair goes; the caller's step of 18 then puts the next row at
    // 44.
    qreal y = 4;
    const auto titulo = [&](const QString &texto) {
        auto *r = RLDetalhe->adicionar<rel::Rotulo>(QRectF(0, y, 718, 18), texto);
        QFont f = Fonte(true);
        f.setPixelSize(13);
        r->setFonte(f);
        y += 22;
    };
    // Puts a label and its field side by side without moving `y`, so two calls can share a row and
    // the caller decides when the row ends. With x = 360 and a width of 120 the value runs from
    // 472 to 592.
    const auto par = [&](qreal x, const QString &rotulo, const char *campo, qreal largura = 250) {
        RLDetalhe->adicionar<rel::Rotulo>(QRectF(x, y, 110, 16), rotulo)->setFonte(Fonte(true));
        RLDetalhe->adicionar<rel::TextoCampo>(QRectF(x + 112, y, largura, 16), QString::fromLatin1(campo))->setFonte(Fonte(false));
    };
    // A heading with a memo under it over the full width. It uses 82 in height: 18 for the heading
    // and 64 for the memo with its margin.
    const auto texto = [&](const QString &rotulo, const char *campo) {
        RLDetalhe->adicionar<rel::Rotulo>(QRectF(0, y, 718, 16), rotulo)->setFonte(Fonte(true));
        y += 18;
        auto *m = RLDetalhe->adicionar<rel::Memo>(QRectF(0, y, 718, 60));
        m->setCampo(QString::fromLatin1(campo));
        m->setFonte(Fonte(false));
        y += 64;
    };
    titulo(QStringLiteral("Dados do Imóvel"));
    par(0, QStringLiteral("Imóvel:"), "IM_CODIGO", 120);
    par(360, QStringLiteral("Proprietário:"), "PROPRIETARIO_NOME");
    y += 18;
    par(0, QStringLiteral("Endereço:"), "IM_ENDERECO", 600);
    y += 18;
    par(0, QStringLiteral("Complemento:"), "IM_ENDERECOCOMPL");
    par(360, QStringLiteral("Bairro:"), "BA_NOME");
    y += 18;
    par(0, QStringLiteral("Cidade:"), "CI_NOME");
    par(360, QStringLiteral("Status"), "STATUS");
    y += 18;
    par(0, QStringLiteral("Locação:"), "LOCACOES", 120);
    par(360, QStringLiteral("Fone Proprietário:"), "PROPRIETARIO_FONE", 200);
    y += 26;
    titulo(QStringLiteral("Agendamento"));
    par(0, QStringLiteral("Ordem de Serviço:"), "IO_CODIGO", 120);
    par(360, QStringLiteral("Data:"), "IO_DATA", 120);
    y += 18;
    par(0, QStringLiteral("Hora:"), "IO_HORA", 120);
    par(360, QStringLiteral("Morador:"), "IO_MORADOR");
    y += 18;
    par(0, QStringLiteral("Telefone:"), "IO_TELEFONE", 160);
    par(360, QStringLiteral("Celular:"), "IO_CELULAR", 160);
    y += 18;
    par(0, QStringLiteral("Fornecedor:"), "IO_FORNECEDORNOME", 600);
    y += 22;
    texto(QStringLiteral("Descrição:"), "IO_DESCRICAO");
    texto(QStringLiteral("Avaliação de Causa / Orçamento:"), "IO_AVALIACAOORCAMENTO");
    par(0, QStringLiteral("Cobrança Para:"), "IO_COBRANCA", 200);
    par(360, QStringLiteral("Forma de Pgto:"), "IO_FORMAPGTO", 200);
    y += 18;
    par(0, QStringLiteral("Valor:"), "IO_VALOR", 200);
    y += 26;
    // No field stands behind this heading; the step of 60 leaves room for handwriting. The closing
    // line lands at y = 490 and ends at 506, inside the band's height of 520, so one more row of
    // 18 would need a taller band.
    RLDetalhe->adicionar<rel::Rotulo>(QRectF(0, y, 718, 16), QStringLiteral("Observações:"))->setFonte(Fonte(true));
    y += 60;
    RLDetalhe->adicionar<rel::Rotulo>(QRectF(0, y, 300, 16), QStringLiteral("Data de Conclusão:   ___/___/_____"))->setFonte(Fonte(true));
    RLDetalhe->adicionar<rel::Rotulo>(QRectF(320, y, 398, 16), QStringLiteral("Autorização de Pgto:   _______________________________"))
        ->setFonte(Fonte(true));
    // The dataset is still empty here. The row comes with Preencher, which has to run before the
    // report has anything to show.
    SetDados(cdstemp);
}

// Reads `ordens` at its current record and does not move it, so the caller must have placed it on
// the order to print. Emptying the dataset first means that a second call replaces the row instead
// of adding a page.
void TFrm_RelImoveisOrdemServico::Preencher(const Cadeia &ordens, const ImovelOrdem &imovel)
{
    const auto ordem = [&ordens](const char *campo) -> ds::Field & { return ordens.field(QString::fromLatin1(campo)); };
    const QSqlDatabase db = DM.SQLConnect();
    cdstemp.emptyDataSet();
    cdstemp.append();
    const auto definir = [this](const char *campo, const QString &valor) { cdstemp.field(QString::fromLatin1(campo)).setValue(valor); };
    // These fields have the same name on both sides. The display text is copied rather than the
    // raw value, because the target fields are plain text.
    for (const char *c : {"IO_CODIGO", "IO_IMOVEL", "IO_SITUACAO", "IO_FORNECEDOR", "IO_DATA", "IO_HORA", "IO_TELEFONE", "IO_CELULAR",
                          "IO_LOCATARIO", "IO_MORADOR", "IO_FORNECEDORNOME", "SITUACAO", "IO_VALOR"})
        definir(c, ordem(c).displayText());
    // The names differ here: the order's IO_LOCACAO is printed from LOCACOES.
    definir("LOCACOES", ordem("IO_LOCACAO").displayText());
    definir("IO_DESCRICAO", RemoveRepeticoes(ordem("IO_DESCRICAO").asString(), u' ', 2));
    definir("IO_AVALIACAOORCAMENTO", RemoveRepeticoes(ordem("IO_AVALIACAOORCAMENTO").asString(), u' ', 2));
    // Blanks around the two codes are trimmed first, so a padded column value reaches the
    // conversion as the bare code.
    definir("IO_COBRANCA", ordens::CobrancaImpressa(ordem("IO_COBRANCA").asString().trimmed()));
    definir("IO_FORMAPGTO", ordens::FormaPagamentoImpressa(ordem("IO_FORMAPGTO").asString().trimmed()));
    // The order holds just the owner's key, so the name and the phone are looked up with it.
    definir("PROPRIETARIO_NOME", ordens::NomeCliente(db, ordem("IO_PROPRIETARIO").value()));
    definir("PROPRIETARIO_FONE", ordens::FoneCliente(db, ordem("IO_PROPRIETARIO").value()));
    definir("IM_CODIGO", QString::number(imovel.codigo));
    definir("IM_ENDERECO", imovel.endereco);
    definir("IM_ENDERECOCOMPL", imovel.complemento);
    definir("BA_NOME", imovel.bairro);
    definir("CI_NOME", imovel.cidade);
    // The status as it is now: the registry's list may have been read before a contract or a sale.
    const QVariant status = LerValorSql(db, QStringLiteral("select IM_STATUS from IMOVEIS where IM_CODIGO = :PCODIGO"),
                                        {{QStringLiteral("PCODIGO"), imovel.codigo}});
    // The value is null when the property has no row or its status is empty; the list's status is
    // then printed as it stands, without conversion.
    definir("STATUS", status.isNull() ? imovel.status : PalavraSituacao(status.toString()));
    // Until it is posted, the row is only a pending insert.
    cdstemp.post();
}
