#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace ds {
class ClientDataSet;
}

// What the reminders window reads, apart from its widgets: which categories
// show, the window's size, the birthday window, the contracts due for rent
// adjustment and the counts of the dated lists. Every date is bound.
namespace Lembretes {

enum Categoria {
    Atendimentos = 1,
    AtualizacaoImoveis = 2,
    Aniversariantes = 4,
    ContasPagar = 5,
    ContasReceber = 6,
    Reajustes = 7,
    Seguros = 9,
};
inline constexpr int Categorias[] = {Atendimentos, AtualizacaoImoveis, Aniversariantes, ContasPagar,
                                     ContasReceber, Reajustes, Seguros};

// The categories LEMBRETES_CONFIGURACAO shows, each looked up by its code
// (a missing row hides it). In "RECIBOS" mode only the rent adjustments show.
QSet<int> CategoriasVisiveis(const QSqlDatabase &db, const QString &origem);
// Height 156 plus 78 for the attendances and 59 for each other category;
// 1085 wide, 637 without the attendances.
QSize TamanhoJanela(const QSet<int> &visiveis);

// A birthday (month and day) between `inicio` and `inicio` + `dias`, both
// included, across month and year ends. Born on 29 February: in a year
// without it the birthday is 28 February.
bool FazAniversarioNoPeriodo(const QDate &nascimento, const QDate &inicio, int dias);

struct Aniversariante
{
    QDate nascimento;
    QString nome;
    QString email;
    QString celular;
    int codigo = 0;
};
QList<Aniversariante> CarregarAniversariantes(const QSqlDatabase &db, const QDate &hoje, int dias, bool incluirArquivoMorto);

struct ReajusteDevido
{
    int locacao = 0;
    QDate data;
    QString endereco;
    QString locatario;
    QString proprietario;
};
// Last adjustment + period, else contract start + period, else today.
QDate ProximoReajuste(const QDate &ultimo, const QDate &inicio, int periodoMeses, const QDate &hoje);
// The running non-archived contracts whose next adjustment falls on or
// before today + `diasAviso`, by date.
QList<ReajusteDevido> ReajustesDevidos(const QSqlDatabase &db, const QDate &hoje, int diasAviso);

// The open installments due on or before the parameter :data, with their
// account, supplier or client, payment method and cost centre.
QString SqlContasPagar();
QString SqlContasReceber();

// The six attendance lists of active prospects (every column of
// INTERESSADOS): scheduled, not updated, without attendance in 15 days, late,
// late over 15 days, for today. A broker's lists hold only his prospects.
inline constexpr int ListasAtendimento = 6;
QString SqlAtendimentos(int lista, bool corretor);
// Binds today, today - 15 and the broker code where the list's statement has them.
void ParametrosAtendimentos(ds::ClientDataSet &lista, const QDate &hoje, const QString &corretor);
// Properties not updated since :data (registered before it when never
// updated), with the owner's name, the longest unchanged last.
QString SqlImoveisDesatualizados();
// Non-archived rentals with a guarantee or fire insurance expiring by :data,
// with both policies and the tenant.
QString SqlSegurosVencendo();
// Properties registered between :inicio and :fim, with owner and district.
QString SqlImoveisNovos();

} // namespace Lembretes
