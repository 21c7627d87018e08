/*
 * Sets up a landscape list of nine columns from a local table, then leaves bands, footer and
 * output to the base frame.
 */
#include "common/reports/URelAgendaTelefonica.h"

TFrm_RelAgendaTelefonica::TFrm_RelAgendaTelefonica(QObject *owner, TDM &dm)
    : TFrm_RelPai(owner, dm)
{
    SetPaisagem();
    SetTitulo(QStringLiteral("Relatório da Agenda Telefônica"));
    const struct
    {
        const char *titulo;
        const char *campo;
        qreal largura;
        const char *formato = nullptr;
    } colunas[] = {
        {"Cód.", "AG_CODIGO", 40, "0000"},        {"Nome", "AG_NOME", 190},          {"Cidade", "AG_CIDADE", 110},
        {"Contato", "AG_CONTATO", 110},   {"E-mail", "AG_EMAIL", 170},       {"Residencial", "AG_FONERESIDENCIAL", 85},
        {"Comercial", "AG_FONECOMERCIAL", 85}, {"Celular", "AG_FONECELULAR", 90}, {"Fax", "AG_FONEFAX", 85},
    };
    qreal esquerda = 0;
    for (const auto &c : colunas) {
        AdicionarColuna(QString::fromUtf8(c.titulo), QString::fromLatin1(c.campo), esquerda, c.largura,
                        QString::fromLatin1(c.formato));
        // Leaves 5 units between columns: the code takes 0 to 40, so the name starts at 45 and the
        // city at 240 (45 + 190 + 5).
        esquerda += c.largura + 5;
    }
}
