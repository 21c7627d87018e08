/*
 * Two reports over a list of deposit lines, both built entirely in their constructors: the layout
 * is declared first, then an in-memory source is filled with ready-formatted text that the bands
 * read by field name. The first report walks the list in nested runs, bank then deposit, and marks
 * each row with a type, D for a line, T for a deposit's total, X for the end of a bank, by which
 * the detail bands decide what to print. The second spreads the lines over rows of labels. Neither
 * sorts, so lines that belong together must already be adjacent.
 */
#include "receipts/relatorios/URelDepositosConta.h"

#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"
#include "common/data/UDM.h"
#include "receipts/relatorios/RecibosDoFormulario.h"

namespace {

// T1 the bank, T2-T10 the columns, T11 the account type, T12 a deposit's
// total, T13 the bank's total, T14-T22 the column titles.
const int Colunas = 9;
// Thirteen fields of the row's own text plus the nine titles (Colunas) make 22; the row writer in
// the constructor depends on this split.
const int Textos = 22;
QString T(int n) { return QStringLiteral("T%1").arg(n); }

// All six fields must match, so two accounts of one owner stay separate deposits. The owner is
// compared by name, not by code.
bool MesmoDeposito(const LinhaDeposito &a, const LinhaDeposito &b)
{
    return a.codBanco == b.codBanco && a.nomeBanco == b.nomeBanco && a.nomeProprietario == b.nomeProprietario && a.agencia == b.agencia
           && a.conta == b.conta && a.agrupar == b.agrupar;
}

// Looks the client up by code and returns the masked CNPJ if there is one, otherwise the CPF. A
// null code gives " - " without a query; an unknown client, or one with neither number, gives an
// empty text.
QString Documento(const QSqlDatabase &db, const QVariant &cliente)
{
    if (cliente.isNull())
        return QStringLiteral(" - ");
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT CL_CPF, CL_CNPJ FROM CLIENTES WHERE CL_CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), cliente);
    q.open();
    if (q.eof())
        return {};
    const QString cnpj = q.asString(QStringLiteral("CL_CNPJ")).trimmed();
    // The 0 in the mask means the input carries no punctuation: 12345678000195 becomes
    // 12.345.678/0001-95.
    if (!cnpj.isEmpty())
        return ds::Formato::FormatMaskText(QStringLiteral("99.999.999/9999-99;0;_"), cnpj);
    const QString cpf = q.asString(QStringLiteral("CL_CPF")).trimmed();
    return cpf.isEmpty() ? QString() : ds::Formato::FormatMaskText(QStringLiteral("999.999.999-99;0;_"), cpf);
}

} // namespace

// The count and the total are accumulated while the rows are written, so Depositos() and Total()
// hold their final values as soon as the constructor returns.
TFrm_RelDepositosConta::TFrm_RelDepositosConta(QObject *owner, TDM &dm, const QList<LinhaDeposito> &linhas, bool quebraPagina,
                                               bool analitica)
    : TFrm_RelPaiSimples(owner, dm)
{
    SetTitulo(QStringLiteral("Relatório de Depósitos"));
    LblDescr->setTexto(analitica ? QStringLiteral("Relação Analítica") : QStringLiteral("Relação Sintética"));
    // Rows give their values by position, in this order: type, group key, then T1 to T22, 24 in
    // all.
    QList<rel::Campo> campos = {{QStringLiteral("TIPO"), {}}, {QStringLiteral("BANCO"), {}}};
    for (int i = 1; i <= Textos; ++i)
        campos.append({T(i), {}});
    m_linhas = std::make_unique<rel::FonteMemoria>(campos);
    Rep1.setDados(m_linhas.get());

    rel::Grupo *grupo = Rep1.adicionarGrupo(QStringLiteral("BANCO"));
    grupo->quebraPagina = quebraPagina;
    rel::Banda *cabecalho = grupo->adicionarCabecalho(40);
    cabecalho->setBordas(rel::Banda::Topo);
    const QFont negrito = FonteRelatorio(11, true);
    // Ties a text to field T(n) with width adjustment off, so that it keeps to its column, and
    // returns it for the caller to set the font.
    const auto texto = [](rel::Banda *b, int n, qreal x, qreal y, qreal largura, Qt::Alignment a = Qt::AlignLeft) {
        auto *t = b->adicionar<rel::TextoCampo>(QRectF(x, y, largura, 15), T(n));
        t->setAjustarLargura(false);
        t->setAlinhamento(a | Qt::AlignTop);
        return t;
    };
    texto(cabecalho, 1, 0, 2, 400)->setFonte(FonteRelatorio(13, true));
    struct Coluna
    {
        qreal x;
        qreal largura;
        bool direita;
    };
    const Coluna colunas[] = {{0, 148, false},   {150, 78, true},  {234, 58, false}, {294, 62, false}, {358, 66, false},
                              {428, 98, false}, {532, 86, false}, {620, 50, false}, {672, 46, false}};
    // Titles and values share one geometry: column i shows T(i + 14) in the heading and T(i + 2)
    // on the line, so the amount, column 1, is T15 above T3.
    for (int i = 0; i < Colunas; ++i)
        texto(cabecalho, i + 14, colunas[i].x, 22, colunas[i].largura, colunas[i].direita ? Qt::AlignRight : Qt::AlignLeft)
            ->setFonte(FonteRelatorio(10, true));

    rel::Banda *linha = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 30);
    linha->setFonte(FonteRelatorio(10));
    for (int i = 0; i < Colunas; ++i)
        texto(linha, i + 2, colunas[i].x, 1, colunas[i].largura, colunas[i].direita ? Qt::AlignRight : Qt::AlignLeft);
    rel::TextoCampo *tipoConta = texto(linha, 11, 294, 15, 260);
    // Only D rows print here. The band shrinks from 30 to 16 when T11 is empty, as it is for
    // Carteira, so that no blank second line is left.
    linha->antesImprimir = [this, tipoConta, linha](rel::Banda &, bool &imprimir) {
        const QString tipo = m_linhas->texto(QStringLiteral("TIPO"));
        imprimir = tipo == u"D";
        tipoConta->setVisible(!m_linhas->texto(T(11)).isEmpty());
        linha->setAltura(tipoConta->isVisible() ? 30 : 16);
    };
    rel::Banda *fechoDeposito = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 18);
    texto(fechoDeposito, 12, 0, 1, 230, Qt::AlignRight)->setFonte(negrito);
    // T rows are written in the analytic list alone, so the synthetic one never prints this band.
    fechoDeposito->antesImprimir = [this](rel::Banda &, bool &imprimir) { imprimir = m_linhas->texto(QStringLiteral("TIPO")) == u"T"; };

    rel::Banda *rodape = grupo->adicionarRodape(20);
    rodape->adicionar<rel::TextoCampo>(QRectF(0, 2, 500, 15), T(13))->setFonte(negrito);

    // The frame's count is of rows; the list counts deposits.
    RLBand3->elementos().at(0)->setVisible(false);
    RLBand3->elementos().at(1)->setVisible(false);
    RLBand3->setAltura(40);
    // Both labels stay empty until the end of the constructor, when the totals are known.
    auto *total = RLBand3->adicionar<rel::Rotulo>(QRectF(0, 4, 400, 16));
    total->setFonte(FonteRelatorio(13, true));
    auto *quantidade = RLBand3->adicionar<rel::Rotulo>(QRectF(0, 22, 400, 16));
    quantidade->setFonte(FonteRelatorio(13, true));

    // The currency sign goes on the analytic lines and deposit totals only; bank totals and the
    // grand total print without it.
    const QString formato = analitica ? QStringLiteral("R$ ") : QString();
    const QSqlDatabase db = DM.SQLConnect();
    // Keyed by owner code, so an owner with many lines costs one query.
    QHash<QString, QString> documentos;
    // The loop has no step of its own: i jumps to the end of the bank's run. Banks A, A, B start
    // runs at 0 and 2.
    for (qsizetype i = 0; i < linhas.size();) {
        const LinhaDeposito &primeira = linhas.at(i);
        const bool carteira = primeira.nomeBanco.trimmed().isEmpty();
        const QString banco = carteira ? QStringLiteral("Carteira") : primeira.nomeBanco;
        // The bank's deposits: consecutive lines of one bank.
        Currency totalBanco;
        qsizetype fimBanco = i;
        // The first line always matches itself, so the run holds at least one line and the outer
        // loop moves forward.
        while (fimBanco < linhas.size() && linhas.at(fimBanco).nomeBanco == primeira.nomeBanco)
            ++fimBanco;
        // Entry 0 is the bank's heading, for T1, with the code padded to two digits (1 gives
        // "01"); entries 1 to 9 are the column titles, for T14 to T22.
        const QStringList titulos = {carteira ? QStringLiteral("Banco: Carteira")
                                              : QStringLiteral("Banco: ") + QStringLiteral("%1").arg(primeira.codBanco.toInt(), 2, 10, QLatin1Char('0'))
                                                    + QStringLiteral(" ") + primeira.nomeBanco,
                                     QStringLiteral("Proprietário"), QStringLiteral("Valor Depositar"), QStringLiteral("Venc."),
                                     carteira ? QStringLiteral("Cheque Banco") : QStringLiteral("Agência"),
                                     carteira ? QString() : QStringLiteral("Conta"), carteira ? QStringLiteral("Nominal") : QStringLiteral("Titular"),
                                     QStringLiteral("CPF/CNPJ"), analitica ? QStringLiteral("Loc") : QStringLiteral("L/I"),
                                     QStringLiteral("Código")};
        // Pads the given texts to 13, ignores any beyond that, and appends the titles. The group
        // key starts with the index of the run's first line, so a bank that comes back later in
        // the list, say at 0 and 5, gets two keys and two groups instead of sharing one.
        const auto adicionar = [&](const char *tipo, const QStringList &textos) {
            QVariantList valores = {QString::fromLatin1(tipo), QString::number(i) + banco};
            for (int n = 0; n < Textos - Colunas; ++n)
                valores << (n < textos.size() ? textos.at(n) : QString());
            for (int n = 1; n <= Colunas; ++n)
                valores << titulos.at(n);
            m_linhas->adicionar(valores);
        };
        for (qsizetype j = i; j < fimBanco;) {
            qsizetype fimDeposito = j;
            Currency deposito;
            while (fimDeposito < fimBanco && MesmoDeposito(linhas.at(fimDeposito), linhas.at(j))) {
                // A line without an amount counts as zero in the deposit.
                deposito += linhas.at(fimDeposito).valor.value_or(Currency());
                ++fimDeposito;
            }
            // Starts from a copy of the titles so that T1 keeps the bank's heading, then
            // overwrites entries 1 to 9 with the line's values. Entry n ends up in field T(n + 1).
            const auto textos = [&](const LinhaDeposito &l, const QString &valor) {
                const QString chave = l.codigoProprietario.toString();
                if (!documentos.contains(chave))
                    documentos.insert(chave, Documento(db, l.codigoProprietario));
                // A null or zero rental means the deposit is for a property: rental 0 with
                // property 12 gives "I 12", rental 7 gives "L 7".
                const QString li = l.locacao.isNull() || l.locacao.toInt() == 0 ? QStringLiteral("I ") + l.imovel.toString()
                                                                                : QStringLiteral("L ") + l.locacao.toString();
                QStringList t = titulos;
                t[1] = l.nomeProprietario;
                t[2] = valor;
                t[3] = l.vencimento.toString(QStringLiteral("dd/MM/yyyy"));
                t[4] = l.agencia;
                t[5] = carteira ? QString() : l.conta;
                t[6] = l.titular;
                t[7] = documentos.value(chave);
                t[8] = analitica ? l.locacao.toString() : li;
                t[9] = l.codigoProprietario.toString();
                // Appended as entry 10, hence T11, the field the detail band tests to set its
                // height.
                t << (carteira ? QString() : (analitica ? QStringLiteral("Tipo ") : QStringLiteral("Tipo da Conta: ")) + l.tipoConta);
                return t;
            };
            if (analitica) {
                // A missing amount prints blank here, although the total treats it as zero.
                for (qsizetype k = j; k < fimDeposito; ++k)
                    adicionar("D", textos(linhas.at(k), linhas.at(k).valor ? formato + linhas.at(k).valor->toBr() : QString()));
                QStringList fecho = titulos;
                // Grown to full size so that entry 11, field T12, exists before it is assigned.
                while (fecho.size() < Textos)
                    fecho << QString();
                fecho[11] = QStringLiteral("Total: ") + formato + deposito.toBr();
                adicionar("T", fecho);
            } else {
                // One line stands for the whole deposit: the amounts are summed, while due date,
                // rental and the rest come from its first line. Lines of 100 and 50 print as a
                // single 150.
                adicionar("D", textos(linhas.at(j), deposito.toBr()));
            }
            totalBanco += deposito;
            ++m_depositos;
            j = fimDeposito;
        }
        m_total += totalBanco;
        // The bank's footer reads the bank's last row, a row no detail band prints.
        QStringList fim(Textos);
        fim[12] = QStringLiteral("Total do banco ") + banco + QStringLiteral(": ") + totalBanco.toBr();
        adicionar("X", fim);
        // Moved only after the closing X row is written: the row writer reads i by reference for
        // the group key, and an earlier change would put that row in a group of its own.
        i = fimBanco;
    }
    total->setTexto(QStringLiteral("Total Depósitos: ") + m_total.toBr());
    quantidade->setTexto(QStringLiteral("Quantidade de depósitos: ") + QString::number(m_depositos));
}

TFrm_RelDepositosConta::~TFrm_RelDepositosConta() = default;

namespace {

const int PorLinha = 3;
// Must equal the number of texts Etiqueta returns; it also sets the height of the label band.
const int LinhasEtiqueta = 8;
// Both indexes start at 0, so the fields run from E0_0 to E2_7.
QString CampoEtiqueta(int coluna, int linha) { return QStringLiteral("E%1_%2").arg(coluna).arg(linha); }

QStringList Etiqueta(const LinhaDeposito &l)
{
    const QString banco = l.nomeBanco.trimmed().isEmpty()
                              ? QStringLiteral("Carteira")
                              : QStringLiteral("%1").arg(l.codBanco.toInt(), 2, 10, QLatin1Char('0')) + u' ' + l.nomeBanco;
    const bool imovel = l.locacao.isNull() || l.locacao.toInt() == 0;
    return {QStringLiteral("Banco: ") + banco,
            QStringLiteral("Agência: ") + l.agencia,
            QStringLiteral("Conta: ") + l.conta,
            QStringLiteral("Proprietário: ") + l.nomeProprietario,
            QStringLiteral("Valor: ") + (l.valor ? l.valor->toBr() : QString()),
            QStringLiteral("Locação: ") + (imovel ? QStringLiteral("I ") + l.imovel.toString() : l.locacao.toString()),
            QStringLiteral("Favorecido: ") + l.titular,
            QStringLiteral("Tipo: ") + l.tipoConta};
}

} // namespace

TFrm_RelDepositosContaEtiqueta::TFrm_RelDepositosContaEtiqueta(QObject *owner, TDM &dm, const QList<LinhaDeposito> &linhas)
    : TFrm_RelPaiSimples(owner, dm)
{
    SetTitulo(QStringLiteral("Relatório de Depósitos"));
    LblDescr->setTexto(QStringLiteral("Etiquetas"));
    QList<rel::Campo> campos;
    // Declared label by label, all lines of one before the next; the rows below must list their
    // values in the same order.
    for (int c = 0; c < PorLinha; ++c)
        for (int i = 0; i < LinhasEtiqueta; ++i)
            campos.append({CampoEtiqueta(c, i), {}});
    m_etiquetas = std::make_unique<rel::FonteMemoria>(campos);
    Rep1.setDados(m_etiquetas.get());

    const qreal largura = 228;
    // 8 * 14 + 16 = 128: the texts start at 4 and end at 116, which leaves 12 before the next row
    // of labels.
    rel::Banda *banda = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, LinhasEtiqueta * 14 + 16);
    banda->setFonte(FonteRelatorio(9));
    for (int c = 0; c < PorLinha; ++c)
        for (int i = 0; i < LinhasEtiqueta; ++i) {
            // Labels start 245 apart, at 0, 245 and 490, so the third ends at 718.
            auto *t = banda->adicionar<rel::TextoCampo>(QRectF(c * (largura + 17), 4 + i * 14, largura, 14), CampoEtiqueta(c, i));
            t->setAjustarLargura(false);
            if (i == 3 || i == 4)
                t->setFonte(FonteRelatorio(9, true));
        }
    // The frame's count is of rows of labels.
    RLBand3->elementos().at(0)->setVisible(false);
    RLBand3->elementos().at(1)->setVisible(false);

    // Each pass makes one row of three labels: seven lines give passes at 0, 3 and 6.
    for (qsizetype i = 0; i < linhas.size(); i += PorLinha) {
        QVariantList valores;
        for (int c = 0; c < PorLinha; ++c) {
            // Places past the end of the list get empty texts, captions included, so that the last
            // row still has its 24 values.
            const QStringList textos = i + c < linhas.size() ? Etiqueta(linhas.at(i + c)) : QStringList();
            for (int n = 0; n < LinhasEtiqueta; ++n)
                valores << (n < textos.size() ? textos.at(n) : QString());
        }
        m_etiquetas->adicionar(valores);
    }
}

TFrm_RelDepositosContaEtiqueta::~TFrm_RelDepositosContaEtiqueta() = default;
