#include "BancoTeste.h"

#include "MensagemBoleto.h"

#include <gtest/gtest.h>

namespace registros_teste {

using C = CampoRegistro;

TEST(BoletoRegistros, CamposDeCadaLayoutRegistradoCobremORegistro)
{
    int percorridos = 0;
    for (const QString &nome : ClassesBancoRegistradas()) {
        const auto classe = CriarClasseBanco(nome);
        ASSERT_TRUE(classe) << nome.toStdString();
        for (const LayoutRegistro *layout : classe->Layouts()) {
            EXPECT_EQ(ConferirLayout(*layout), QString()) << nome.toStdString();
            EXPECT_EQ(NomeClasseBanco(layout->banco), nome) << layout->nome.toStdString();
            EXPECT_TRUE(layout->tamanho == 240 || layout->tamanho == 400) << layout->nome.toStdString();
            ++percorridos;
        }
    }
    EXPECT_GE(percorridos, 5);
}

TEST(BoletoRegistros, ConferirLayoutApontaBuracosSobreposicoesELargurasErradas)
{
    const struct {
        LayoutRegistro layout;
        const char *erro;
    } casos[] = {
        {{"990", "buraco", 10, {C::Brancos(1, 4), C::Brancos(6, 5)}},
         "buraco \"Brancos\" (6-10): começa em 6, a posição seguinte ao campo anterior é 5"},
        {{"990", "sobreposto", 10, {C::Brancos(1, 5), C::Zeros(5, 6)}},
         "sobreposto \"Zeros\" (5-10): começa em 5, a posição seguinte ao campo anterior é 6"},
        {{"990", "curto", 10, {C::Brancos(1, 9)}}, "curto: os campos cobrem 9 posições de 10"},
        {{"990", "data", 10, {C::Data("Vencimento", 1, 8, FormatoData::DDMMAA), C::Brancos(9, 2)}},
         "data \"Vencimento\" (1-8): a data pede 6 posições"},
        {{"990", "hora", 10, {C::Hora("Hora", 1, 6, FormatoHora::HHMM), C::Brancos(7, 4)}},
         "hora \"Hora\" (1-6): a hora pede 4 posições"},
        {{"990", "constante", 10, {C::Constante("Sinal", 1, QStringLiteral("€")), C::Brancos(2, 9)}}, ""},
        {{"990", "fora", 10, {C::Constante("Sinal", 1, QStringLiteral("Ā")), C::Brancos(2, 9)}},
         "fora \"Sinal\" (1-1): a constante tem um caractere fora da página de código 1252"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ConferirLayout(c.layout), QString::fromUtf8(c.erro)) << c.layout.nome.toStdString();
}

// A 60-character record of every kind of field, for one title.
LayoutRegistro layoutMisto()
{
    const auto titulo = [](const ContextoRegistro &c) -> const TBoletoTitulo & { return *c.titulo; };
    return {QStringLiteral("990"),
            QStringLiteral("teste"),
            60,
            {C::Constante(QStringLiteral("Tipo"), 1, QStringLiteral("1")),
             C::Texto(QStringLiteral("Nome"), 2, 10, [=](const ContextoRegistro &c) { return titulo(c).Sacado.Nome; }),
             C::Numero(QStringLiteral("Nosso número"), 12, 8, [=](const ContextoRegistro &c) { return titulo(c).NossoNumero; }),
             C::Valor(QStringLiteral("Valor"), 20, 10, [=](const ContextoRegistro &c) { return titulo(c).ValorDocumento; }),
             C::Data(QStringLiteral("Vencimento"), 30, 6, FormatoData::DDMMAA, [=](const ContextoRegistro &c) { return titulo(c).DataVencimento; }),
             C::Data(QStringLiteral("Desconto"), 36, 8, FormatoData::AAAAMMDD, [=](const ContextoRegistro &c) { return titulo(c).DataDesconto; }),
             C::Inteiro(QStringLiteral("Dias de protesto"), 44, 2,
                        [=](const ContextoRegistro &c) { return titulo(c).DataVencimento.daysTo(titulo(c).DataProtesto); }),
             C::Valor(QStringLiteral("Multa"), 46, 6, [=](const ContextoRegistro &c) { return titulo(c).ValorMulta; }, 4),
             C::Hora(QStringLiteral("Hora"), 52, 4, FormatoHora::HHMM, [](const ContextoRegistro &) { return QTime(9, 5); }),
             C::Zeros(56, 2),
             C::Inteiro(QStringLiteral("Sequencial"), 58, 3, [](const ContextoRegistro &c) { return qint64(c.sequencial); })}};
}

void tituloMisto(TBoletoTitulo &t)
{
    t.Sacado.Nome = QStringLiteral("joão ñandu da silva");
    t.NossoNumero = QStringLiteral("15");
    t.ValorDocumento = Currency::parseBr(QStringLiteral("0,29")).value();
    t.DataVencimento = QDate(2025, 3, 5);
    t.DataProtesto = QDate(2025, 3, 15);
    t.ValorMulta = Currency::parseBr(QStringLiteral("1,2345")).value();
}

TEST(BoletoRegistros, EscreveCadaTipoDeCampoNaSuaPosicao)
{
    const LayoutRegistro layout = layoutMisto();
    ASSERT_EQ(ConferirLayout(layout), QString());
    TBoletoTitulo t;
    tituloMisto(t);
    ContextoRegistro c;
    c.titulo = &t;
    c.sequencial = 7;
    const QString esperado = QStringLiteral("1" "JOAO NANDU" "00000015" "0000000029" "050325" "00000000" "10" "012345" "0905" "00" "007");
    EXPECT_EQ(EscreverRegistro(layout, c), esperado);

    // Written one after another from the same layout: each record starts from
    // the layout's fixed characters, never from the one before it.
    const EscritaRegistro escrita(layout);
    EXPECT_EQ(escrita(c), esperado);
    TBoletoTitulo curto;
    curto.Sacado.Nome = QStringLiteral("Ana");
    curto.NossoNumero = QStringLiteral("7");
    c.titulo = &curto;
    c.sequencial = 8;
    EXPECT_EQ(escrita(c), QStringLiteral("1" "ANA       " "00000007" "0000000000" "000000" "00000000" "00" "000000" "0905" "00" "008"));
    c.titulo = &t;
    c.sequencial = 7;
    EXPECT_EQ(escrita(c), esperado);
}

TEST(BoletoRegistros, NumerosDeTodasAsLargurasSaoEscritosInteiros)
{
    const struct {
        qint64 numero;
        int tamanho;
        const char *esperado;
    } casos[] = {
        {0, 1, "0"},
        {7, 1, "7"},
        {0, 4, "0000"},
        {12345, 5, "12345"},
        {123456, 7, "0123456"},
        {99, 2, "99"},
        {100, 3, "100"},
        {Q_INT64_C(999999999999999999), 18, "999999999999999999"},
        {Q_INT64_C(1000000000000000000), 19, "1000000000000000000"},
        {Q_INT64_C(9223372036854775807), 20, "09223372036854775807"},
    };
    for (const auto &caso : casos) {
        const LayoutRegistro layout{QStringLiteral("990"), QStringLiteral("número"), caso.tamanho,
                                    {C::Inteiro(QStringLiteral("Número"), 1, caso.tamanho, [&caso](const ContextoRegistro &) { return caso.numero; })}};
        EXPECT_EQ(EscreverRegistro(layout, {}), QString::fromLatin1(caso.esperado)) << caso.numero;
    }
}

// A number of digits alone is written without the field's table; any other
// text, side or filler through it: each gives what FormatarCampo gives.
TEST(BoletoRegistros, NumeroEscritoComoFormatarCampoOFormata)
{
    const QString textos[] = {QString(), QStringLiteral("7"), QStringLiteral(" 12 "), QStringLiteral("0012"), QStringLiteral("\t345\n"),
                              QStringLiteral("12345"), QStringLiteral("12a"), QStringLiteral("1 2"), QStringLiteral("\u0661\u0662"),
                              QStringLiteral("ç9")};
    for (const QString &texto : textos) {
        for (const auto &[esquerda, preenchimento] : {std::pair<std::optional<bool>, QChar>{{}, QChar()},
                                                      {true, QChar()},
                                                      {false, QChar(u' ')},
                                                      {{}, QChar(u'x')}}) {
            C campo = C::Numero(QStringLiteral("Número"), 1, 5, [&texto](const ContextoRegistro &) -> ValorCampo { return &texto; });
            campo.alinharEsquerda = esquerda;
            campo.preenchimento = preenchimento;
            const LayoutRegistro layout{QStringLiteral("990"), QStringLiteral("número"), 5, {campo}};
            EXPECT_EQ(EscreverRegistro(layout, {}),
                      FormatarCampo(texto, 5, esquerda.value_or(false), preenchimento.isNull() ? QChar(u'0') : preenchimento))
                << texto.toStdString() << " " << esquerda.value_or(false) << " " << int(preenchimento.unicode());
        }
    }
}

TEST(BoletoRegistros, CampoQueNaoEscreveSuaLarguraEscreveORegistroCampoACampo)
{
    // An unchecked layout: the time writes six characters in a field of four,
    // which moves the constant after it; the record is still the layout's
    // length, so it is written as its fields give it.
    const LayoutRegistro layout{QStringLiteral("990"), QStringLiteral("hora"), 8,
                                {C::Hora(QStringLiteral("Hora"), 1, 4, FormatoHora::HHMMSS, [](const ContextoRegistro &) { return QTime(9, 5, 7); }),
                                 C::Constante(QStringLiteral("Fim"), 5, QStringLiteral("XY"))}};
    EXPECT_EQ(EscreverRegistro(layout, {}), QStringLiteral("090507XY"));
    EXPECT_EQ(EscritaRegistro(layout)({}), QStringLiteral("090507XY"));

    LayoutRegistro longo = layout;
    longo.tamanho = 6;
    const QString erro = QStringLiteral("O registro do banco 990 (layout hora) não pode ser gravado: o campo \"registro\" tem 8 caracteres; o layout pede 6");
    EXPECT_EQ(mensagemDe([&] { EscreverRegistro(longo, {}); }), erro);
    const EscritaRegistro escrita(longo);
    EXPECT_EQ(mensagemDe([&] { escrita(ContextoRegistro()); }), erro);
}

TEST(BoletoRegistros, TextoEntregueNoLugarEEscritoComoUmaCopia)
{
    // A title's text handed by its address, or none.
    const QString nome = QStringLiteral("maria");
    const LayoutRegistro layout{QStringLiteral("990"), QStringLiteral("lugar"), 12,
                                {C::Texto(QStringLiteral("Nome"), 1, 6, [&nome](const ContextoRegistro &) -> ValorCampo { return &nome; }),
                                 C::Numero(QStringLiteral("Número"), 7, 6,
                                           [](const ContextoRegistro &) -> ValorCampo { return static_cast<const QString *>(nullptr); })}};
    EXPECT_EQ(EscreverRegistro(layout, {}), QStringLiteral("MARIA 000000"));
    EXPECT_EQ(EscritaRegistro(layout)({}), QStringLiteral("MARIA 000000"));
}

TEST(BoletoRegistros, ValorQueNaoCabeRecusaOTituloNomeandoBancoLayoutTituloECampo)
{
    const LayoutRegistro layout = layoutMisto();
    const struct {
        std::function<void(TBoletoTitulo &)> mudar;
        const char *motivo;
    } casos[] = {
        {[](TBoletoTitulo &t) { t.ValorDocumento = -Currency::fromCents(1); }, "o campo \"Valor\" não aceita o valor negativo -0,01"},
        {[](TBoletoTitulo &t) { t.ValorDocumento = Currency::fromCents(Q_INT64_C(10000000000)); },
         "o campo \"Valor\" não comporta 100.000.000,00 em 10 posições"},
        {[](TBoletoTitulo &t) { t.DataProtesto = QDate(2025, 6, 13); }, "o campo \"Dias de protesto\" não comporta 100 em 2 posições"},
        {[](TBoletoTitulo &t) { t.DataProtesto = QDate(2025, 3, 1); }, "o campo \"Dias de protesto\" não aceita o valor negativo -4"},
        {[](TBoletoTitulo &t) { t.ValorMulta = Currency::fromInt(100); }, "o campo \"Multa\" não comporta 100,00 em 6 posições"},
        // Its last eight digits would be another title's number.
        {[](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("123456789"); },
         "o campo \"Nosso número\" não comporta 123456789 em 8 posições"},
    };
    for (const auto &caso : casos) {
        TBoletoTitulo t;
        tituloMisto(t);
        caso.mudar(t);
        ContextoRegistro c;
        c.titulo = &t;
        const QString erro = QStringLiteral("O título %1 não pode ser gravado no arquivo do banco 990 (layout teste): ").arg(t.NossoNumero)
            + QString::fromUtf8(caso.motivo);
        EXPECT_EQ(mensagemDe([&] { EscreverRegistro(layout, c); }), erro);
        const EscritaRegistro escrita(layout);
        EXPECT_EQ(mensagemDe([&] { escrita(c); }), erro);
    }

    // A header or trailer has no title; a count too wide is refused all the same.
    const LayoutRegistro trailer{QStringLiteral("990"), QStringLiteral("trailer"), 4,
                                 {C::Constante(QStringLiteral("Tipo"), 1, QStringLiteral("9")),
                                  C::Inteiro(QStringLiteral("Quantidade"), 2, 3, [](const ContextoRegistro &c) { return qint64(c.quantidadeTitulos); })}};
    ContextoRegistro c;
    c.quantidadeTitulos = 1000;
    EXPECT_EQ(mensagemDe([&] { EscreverRegistro(trailer, c); }),
              QStringLiteral("O registro do banco 990 (layout trailer) não pode ser gravado: o campo \"Quantidade\" não comporta 1000 em 3 posições"));
    c.quantidadeTitulos = 999;
    EXPECT_EQ(EscreverRegistro(trailer, c), QStringLiteral("9999"));
}

TEST(BoletoRegistros, NumeroMaisLargoQueOCampoSoCabeSemOsZerosAEsquerdaOuQuandoOBancoPedeOsUltimos)
{
    C direita = C::Numero(QStringLiteral("Número"), 1, 8, [](const ContextoRegistro &c) { return c.titulo->NossoNumero; });
    C esquerda = direita;
    esquerda.alinharEsquerda = true;
    C ultimos = direita;
    ultimos.ultimosCaracteres = true;
    const struct {
        const char *caso;
        C campo;
        const char *numero;
        const char *esperado;  // the record, or the refusal's reason
    } casos[] = {
        {"zeros à esquerda", direita, "0000000012345678", "12345678"},
        {"curto", direita, "15", "00000015"},
        {"largo", direita, "0123456789", "o campo \"Número\" não comporta 0123456789 em 8 posições"},
        {"alinhado à esquerda", esquerda, "123456789", "o campo \"Número\" não comporta 123456789 em 8 posições"},
        {"os últimos, pedidos pelo banco", ultimos, "123456789", "23456789"},
    };
    for (const auto &caso : casos) {
        const LayoutRegistro layout{QStringLiteral("990"), QStringLiteral("número"), 8, {caso.campo}};
        TBoletoTitulo t;
        t.NossoNumero = QString::fromLatin1(caso.numero);
        ContextoRegistro c;
        c.titulo = &t;
        QString escrito;
        const QString erro = mensagemDe([&] { escrito = EscreverRegistro(layout, c); });
        const QString prefixo = QStringLiteral("O título %1 não pode ser gravado no arquivo do banco 990 (layout número): ").arg(t.NossoNumero);
        EXPECT_EQ(erro == QStringLiteral("(sem erro)") ? escrito : erro.mid(erro.startsWith(prefixo) ? prefixo.size() : 0),
                  QString::fromUtf8(caso.esperado))
            << caso.caso;
    }
}

TEST(BoletoRegistros, LeValoresDatasEInteirosPelaTabela)
{
    const auto campoLido = [](const LayoutRegistro &layout, int indice, const QString &linha) {
        ContextoLeitura c{QStringLiteral("/tmp/RET.TXT"), 4};
        return LerCampo(layout, layout.campos.at(indice), linha, c);
    };
    LayoutRegistro layout{QStringLiteral("990"), QStringLiteral("retorno"), 24,
                          {C::Data(QStringLiteral("Ocorrência"), 1, 6, FormatoData::DDMMAA), C::Valor(QStringLiteral("Valor pago"), 7, 8),
                           C::Inteiro(QStringLiteral("Quantidade"), 15, 4), C::Hora(QStringLiteral("Hora"), 19, 6, FormatoHora::HHMMSS)}};
    EXPECT_EQ(DataDe(campoLido(layout, 0, QStringLiteral("311299"))), QDate(1999, 12, 31));
    EXPECT_EQ(DataDe(campoLido(layout, 0, QStringLiteral("010170"))), QDate(1970, 1, 1));
    EXPECT_EQ(DataDe(campoLido(layout, 0, QStringLiteral("311269"))), QDate(2069, 12, 31));
    EXPECT_EQ(DataDe(campoLido(layout, 0, QStringLiteral("290200"))), QDate(2000, 2, 29));
    EXPECT_TRUE(DataDe(campoLido(layout, 0, QStringLiteral("000000"))).isNull());
    EXPECT_TRUE(DataDe(campoLido(layout, 0, QStringLiteral("      "))).isNull());
    EXPECT_EQ(ValorDe(campoLido(layout, 1, QStringLiteral("      00000029"))), Currency::fromCents(29));
    EXPECT_EQ(InteiroDe(campoLido(layout, 2, QString(14, u' ') + QStringLiteral("0120"))), 120);
    EXPECT_EQ(HoraDe(campoLido(layout, 3, QString(18, u' ') + QStringLiteral("235901"))), QTime(23, 59, 1));
    layout.anoPivo = 80;
    EXPECT_EQ(DataDe(campoLido(layout, 0, QStringLiteral("010175"))), QDate(2075, 1, 1));

    const struct {
        int campo;
        QString linha;
        const char *erro;
    } erros[] = {
        {0, QStringLiteral("310299"), "campo \"Ocorrência\": \"310299\" não é uma data"},
        {0, QStringLiteral("01 299"), "campo \"Ocorrência\": \"01 299\" não é uma data"},
        {1, QStringLiteral("      0000002A"), "campo \"Valor pago\": \"0000002A\" não é um valor"},
        {2, QString(14, u' ') + QStringLiteral("-001"), "campo \"Quantidade\": \"-001\" não é um número"},
        {3, QString(18, u' ') + QStringLiteral("256000"), "campo \"Hora\": \"256000\" não é uma hora"},
    };
    for (const auto &e : erros) {
        EXPECT_EQ(mensagemDe([&] { campoLido(layout, e.campo, e.linha); }),
                  QStringLiteral("Arquivo /tmp/RET.TXT, linha 4, ") + QString::fromUtf8(e.erro));
    }
}

// A field loses the blanks at its ends, of any kind Qt counts as blank, and
// keeps every other character there, accented or not: read alone or handed
// to its destination.
TEST(BoletoRegistros, CampoLidoPerdeOsBrancosDasPontas)
{
    QString destino;
    const LayoutRegistro layout{QStringLiteral("990"), QStringLiteral("retorno"), 18,
                                {C::Texto(QStringLiteral("Nome"), 1, 8).lendo([&destino](ContextoLeitura &, const ValorCampo &v) { destino = TextoDe(v); }),
                                 C::Valor(QStringLiteral("Valor"), 9, 10)}};
    const struct {
        QString texto, lido;
    } casos[] = {
        {QStringLiteral("JOSE    "), QStringLiteral("JOSE")},
        {QStringLiteral("  JOSE S"), QStringLiteral("JOSE S")},
        {QStringLiteral("	JOSE   "), QStringLiteral("JOSE")},
        {QStringLiteral(" ÉDI   "), QStringLiteral("ÉDI")},
        {QStringLiteral("ÉDIÇÃO Ã"), QStringLiteral("ÉDIÇÃO Ã")},
        {QStringLiteral("~A B C~"), QStringLiteral("~A B C~")},
        {QStringLiteral("AB   "), QStringLiteral("AB")},
        {QStringLiteral("        "), QString()},
    };
    for (const auto &c : casos) {
        const QString linha = c.texto.leftJustified(8, u' ') + QStringLiteral(" 0000029  ");
        ContextoLeitura contexto{QStringLiteral("/tmp/RET.TXT"), 3};
        EXPECT_EQ(TextoDe(LerCampo(layout, layout.campos.at(0), linha, contexto)), c.lido) << linha.toStdString();
        LerRegistro(layout, linha, contexto);
        EXPECT_EQ(destino, c.lido) << linha.toStdString();
        EXPECT_EQ(ValorDe(LerCampo(layout, layout.campos.at(1), linha, contexto)), Currency::fromCents(29));
    }
}

// Amounts are read four digits at a time: every length up to 18 gives the
// number its digits make, and one character that is no ASCII digit refuses
// the field wherever it stands, whatever its code's low byte.
TEST(BoletoRegistros, ValorLidoDeQualquerLarguraRecusaQualquerCaractereQueNaoSejaDigito)
{
    const QString digitos = QStringLiteral("918273645546372819");
    const QChar estranhos[] = {u'/', u':', u'A', u' ', QChar(0x0660), QChar(0x0130), QChar(0xFF10), QChar(0x3039)};
    for (int tamanho = 1; tamanho <= 18; ++tamanho) {
        const LayoutRegistro layout{QStringLiteral("990"), QStringLiteral("retorno"), tamanho,
                                    {C::Valor(QStringLiteral("Valor pago"), 1, tamanho, {}, 4)}};
        ContextoLeitura contexto{QStringLiteral("/tmp/RET.TXT"), 5};
        const QString linha = digitos.left(tamanho);
        EXPECT_EQ(ValorDe(LerCampo(layout, layout.campos.first(), linha, contexto)), Currency::fromUnits(linha.toLongLong())) << tamanho;
        for (int i = 0; i < tamanho; ++i) {
            for (QChar estranho : estranhos) {
                // A blank at an end is no part of the number; inside it is.
                if (estranho == u' ' && (i == 0 || i == tamanho - 1))
                    continue;
                QString errada = linha;
                errada[i] = estranho;
                EXPECT_EQ(mensagemDe([&] { LerCampo(layout, layout.campos.first(), errada, contexto); }),
                          QStringLiteral("Arquivo /tmp/RET.TXT, linha 5, campo \"Valor pago\": \"%1\" não é um valor").arg(errada))
                    << tamanho << " " << i << " " << int(estranho.unicode());
            }
        }
    }
}

// A four-digit year is taken from 01/01/1990 to 31/12/2099, both days included.
TEST(BoletoRegistros, DataDeQuatroDigitosSoNosAnosDoRetorno)
{
    const LayoutRegistro layout{QStringLiteral("990"), QStringLiteral("retorno"), 8,
                                {C::Data(QStringLiteral("Crédito"), 1, 8, FormatoData::DDMMAAAA)}};
    const struct {
        const char *linha;
        QDate lida;  // null: refused
    } casos[] = {
        {"31121989", {}},
        {"01011990", QDate(1990, 1, 1)},
        {"31122099", QDate(2099, 12, 31)},
        {"01012100", {}},
        {"00000000", {}},
    };
    for (const auto &c : casos) {
        ContextoLeitura contexto{QStringLiteral("/tmp/RET.TXT"), 2};
        const QString linha = QString::fromLatin1(c.linha);
        if (c.lida.isValid() || linha.count(u'0') == linha.size()) {
            EXPECT_EQ(DataDe(LerCampo(layout, layout.campos.first(), linha, contexto)), c.lida) << c.linha;
        } else {
            const QString data = linha.left(2) + u'/' + linha.mid(2, 2) + u'/' + linha.mid(4);
            EXPECT_EQ(mensagemDe([&] { LerCampo(layout, layout.campos.first(), linha, contexto); }),
                      QStringLiteral("Arquivo /tmp/RET.TXT, linha 2, campo \"Crédito\": a data %1 está fora dos anos 1990 a 2099").arg(data))
                << c.linha;
        }
    }
    EXPECT_TRUE(DataDeRetornoPlausivel(QDate()));
}

} // namespace registros_teste
