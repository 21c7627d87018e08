/*
 * Lays out the two printed conference reports by placing labels, fields and sums on bands at fixed
 * coordinates. The helpers at the top give both the same titles, bold captions and right-aligned
 * totals. The detailed report builds its own group header, detail band and footer, while the
 * synthetic one adds columns to the grid bands of its base class. Both find their data by field
 * name, so a column renamed in the SQL or in the dialog's dataset has to be renamed here too.
 */
#include "receipts/declarations/RelatoriosDimob.h"

namespace {

const QString FormatoValor = QStringLiteral("###,###,###,##0.00");

QFont Negrito()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

rel::Rotulo *Legenda(rel::Banda *banda, qreal x, qreal y, qreal largura, const QString &texto, Qt::Alignment alinhamento = Qt::AlignLeft)
{
    auto *r = banda->adicionar<rel::Rotulo>(QRectF(x, y, largura, 16), texto);
    r->setFonte(Negrito());
    r->setAlinhamento(alinhamento);
    return r;
}

// The default width is that of the detailed report's amount fields, so a total placed at the same
// x ends on the same right edge. The synthetic report passes 100 for its narrower columns.
void Soma(rel::Banda *banda, qreal x, qreal y, const QString &campo, qreal largura = 110)
{
    auto *s = banda->adicionar<rel::Agregado>(QRectF(x, y, largura, 16), rel::Agregado::Funcao::Soma, campo, FormatoValor);
    s->setAlinhamento(Qt::AlignRight);
    s->setFonte(Negrito());
}

// Takes the simpler base class so that both reports can use it. The object name set here is the
// detailed report's; the synthetic one replaces it right after the call.
void Titulo(TFrm_RelPaiSimples &r)
{
    r.setObjectName(QStringLiteral("Frm_RelDIMOB"));
    r.Rep1.setTitulo(QStringLiteral("Relatório da DIMOB"));
    r.SetTitulo(QStringLiteral("Relatório de Conferência para DIMOB"));
    r.LblDescr->setTexto(QString());
}

} // namespace

TFrm_RelDIMOB::TFrm_RelDIMOB(QObject *owner, TDM &dm, ds::DataSet &detalhada)
    : TFrm_RelPaiSimples(owner, dm)
{
    Titulo(*this);
    SetDados(detalhada);
    // One group per record of the file: a co-owned rental has one per owner,
    // each with its own line and findings.
    rel::Grupo *grupo = Rep1.adicionarGrupo(QStringLiteral("DRP_LOCACAO"));
    // The slashes keep different keys apart: rental 1 with owner 23 and rental 12 with owner 3,
    // both with tenant 4, would otherwise give the same "1234".
    grupo->chave = [](const rel::FonteDados &d) {
        return d.texto(QStringLiteral("DRP_LOCACAO")) + u'/' + d.texto(QStringLiteral("CL_CODIGO_1")) + u'/' + d.texto(QStringLiteral("CL_CODIGO"));
    };
    rel::Banda *cabecalho = grupo->adicionarCabecalho(96);
    cabecalho->setBordas(rel::Banda::Topo);
    Legenda(cabecalho, 0, 4, 80, QStringLiteral("Proprietário:"));
    cabecalho->adicionar<rel::TextoCampo>(QRectF(82, 4, 420, 16), QStringLiteral("CL_NOME_1"));
    Legenda(cabecalho, 520, 4, 50, QStringLiteral("Linha:"));
    // LINHA, and CRITICAS further down, are filled by gravarResultado. A report printed after
    // preparing but before generating shows neither.
    cabecalho->adicionar<rel::TextoCampo>(QRectF(572, 4, 60, 16), QStringLiteral("LINHA"));
    Legenda(cabecalho, 0, 22, 80, QStringLiteral("Locação:"));
    cabecalho->adicionar<rel::TextoCampo>(QRectF(82, 22, 80, 16), QStringLiteral("DRP_LOCACAO"));
    Legenda(cabecalho, 170, 22, 50, QStringLiteral("Imóvel:"));
    cabecalho->adicionar<rel::TextoCampo>(QRectF(222, 22, 490, 16), QStringLiteral("IM_ENDERECO"));
    auto *criticas = cabecalho->adicionar<rel::Memo>(QRectF(0, 40, 712, 32));
    criticas->setCampo(QStringLiteral("CRITICAS"));
    Legenda(cabecalho, 0, 76, 80, QStringLiteral("Mês/Ref"));
    Legenda(cabecalho, 100, 76, 100, QStringLiteral("Data Pgto"));
    Legenda(cabecalho, 220, 76, 110, QStringLiteral("Valor Pago"), Qt::AlignRight);
    Legenda(cabecalho, 350, 76, 110, QStringLiteral("Comissão"), Qt::AlignRight);

    // Each field repeats the x and the width of its caption in the group header (0, 100, 220 and
    // 350), so the two have to be moved together.
    rel::Banda *detalhe = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 18);
    detalhe->adicionar<rel::TextoCampo>(QRectF(0, 1, 80, 16), QStringLiteral("DRP_MESREF"));
    detalhe->adicionar<rel::TextoCampo>(QRectF(100, 1, 100, 16), QStringLiteral("RP_DATAPGTO"));
    detalhe->adicionar<rel::TextoCampo>(QRectF(220, 1, 110, 16), QStringLiteral("DRP_VALORPAGO"), FormatoValor)->setAlinhamento(Qt::AlignRight);
    detalhe->adicionar<rel::TextoCampo>(QRectF(350, 1, 110, 16), QStringLiteral("COMISSAO"), FormatoValor)->setAlinhamento(Qt::AlignRight);

    rel::Banda *rodape = grupo->adicionarRodape(40);
    Legenda(rodape, 60, 2, 150, QStringLiteral("Total da Locação:"), Qt::AlignRight);
    Soma(rodape, 220, 2, QStringLiteral("DRP_VALORPAGO"));
    Legenda(rodape, 60, 20, 150, QStringLiteral("Total Comissão:"), Qt::AlignRight);
    Soma(rodape, 350, 20, QStringLiteral("COMISSAO"));

    // The inherited band grows by 40 to hold two more lines, at 26 and 44; the second one ends at
    // 60.
    RLBand3->setAltura(RLBand3->altura() + 40);
    Legenda(RLBand3, 60, 26, 150, QStringLiteral("Soma Total:"), Qt::AlignRight);
    Soma(RLBand3, 220, 26, QStringLiteral("DRP_VALORPAGO"));
    Legenda(RLBand3, 60, 44, 150, QStringLiteral("Soma Total Comissão:"), Qt::AlignRight);
    Soma(RLBand3, 350, 44, QStringLiteral("COMISSAO"));
}

TFrm_RelDIMOBSintetico::TFrm_RelDIMOBSintetico(QObject *owner, TDM &dm, ds::DataSet &sintetica)
    : TFrm_RelPai(owner, dm)
{
    Titulo(*this);
    setObjectName(QStringLiteral("Frm_RelDIMOBSintetico"));
    // The columns need the wide page: the last one ends at 945 + 100 = 1045, while the detailed
    // report stays within 712.
    SetPaisagem();
    SetDados(sintetica);
    AdicionarColuna(QStringLiteral("Locação"), QStringLiteral("DRP_LOCACAO"), 0, 50);
    AdicionarColuna(QStringLiteral("Proprietário"), QString(), 55, 220);
    AdicionarColuna(QStringLiteral("Locatário"), QString(), 280, 220);
    AdicionarColuna(QStringLiteral("Imóvel"), QString(), 505, 235);
    // Amounts right-aligned under their headings, their totals under them.
    for (const auto &[x, titulo, campo] : {std::tuple{745.0, "Valor", "VALOR"}, std::tuple{845.0, "Valor Pago", "VALORPAGO"},
                                           std::tuple{945.0, "Comissão", "COMISSAO"}}) {
        // The heading is added without a field because the amount goes into the detail band
        // separately, with its own format and alignment. The positions are written as 745.0 and
        // not 745 because the tuples of one braced list must all have the same type.
        AdicionarColuna(QString::fromUtf8(titulo), QString(), x, 100);
        auto *valor = RLDetailGrid1->adicionar<rel::TextoCampo>(QRectF(x, 3, 100, 12), QString::fromLatin1(campo), FormatoValor);
        valor->setAjustarLargura(false);
        valor->setAlinhamento(Qt::AlignRight);
    }
    // Code and name in one column each.
    for (const auto &[x, largura, codigo, nome] : {std::tuple{55.0, 220.0, "CL_CODIGO_1", "CL_NOME_1"},
                                                   std::tuple{280.0, 220.0, "CL_CODIGO", "CL_NOME"},
                                                   std::tuple{505.0, 235.0, "IM_CODIGO", "IM_ENDERECO"}}) {
        // The owner's column starts at 55 and is 220 wide: the code takes 55 to 100 and the name
        // 103 to 271, which leaves a gap before the tenant's column at 280.
        RLDetailGrid1->adicionar<rel::TextoCampo>(QRectF(x, 3, 45, 12), QString::fromLatin1(codigo));
        auto *n = RLDetailGrid1->adicionar<rel::TextoCampo>(QRectF(x + 48, 3, largura - 52, 12), QString::fromLatin1(nome));
        n->setAjustarLargura(false);
    }
    // One line of totals needs 22 more. Its caption ends at 735, before the first sum at 745.
    RLBand3->setAltura(RLBand3->altura() + 22);
    Legenda(RLBand3, 585, 26, 150, QStringLiteral("Soma Total:"), Qt::AlignRight);
    for (const auto &[x, campo] : {std::pair{745.0, "VALOR"}, std::pair{845.0, "VALORPAGO"}, std::pair{945.0, "COMISSAO"}})
        Soma(RLBand3, x, 26, QString::fromLatin1(campo), 100);
}
