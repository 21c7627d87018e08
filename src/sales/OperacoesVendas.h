#pragma once

#include "sales/RegrasComissao.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <stdexcept>

class QWidget;
namespace ds {
class DataSource;
class DbGrid;
}

// The sale registry's writes and reads that need no window. Every routine
// that writes more than one row does it in one transaction (a savepoint
// when the caller holds one) or not at all, and throws when refused.

// A refusal to show the user as it is.
class RecusaVenda : public std::runtime_error
{
public:
    explicit RecusaVenda(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
    {
    }
    QString mensagem() const { return QString::fromUtf8(what()); }
};

// ---- brokers ----

// The first table (by its name) that still names the broker in one of its
// broker columns; empty when none does.
QString TabelaQueNomeiaCorretor(const QSqlDatabase &db, int corretor);
// "Operação não permitida, registro vinculado em outra tabela." with the table.
QString MensagemVinculoCorretor(const QString &tabela);

// ---- archiving ----

inline const QString MensagemArquivoSemMotivo = QStringLiteral("Você precisa informar o motivo que está enviando para o arquivo morto!");
// A reason of 1 to 30 characters once trimmed.
bool MotivoArquivoValido(const QString &motivo);
// Marks the sale archived (reason trimmed, user, day) and frees its
// property (IM_ESTADO "D"), both or neither.
void ArquivarVenda(const QSqlDatabase &db, int venda, const QVariant &imovel, const QString &motivo, const QString &usuario, const QDate &hoje);

// ---- commission ----

// The sale's commission percentage by the property, its owner or the settings.
Percentual PercentualComissaoVenda(const QSqlDatabase &db, const QVariant &imovel);
// The agency's default parts of the net commission.
PadroesComissao PadroesDaVenda(const QSqlDatabase &db, const QVariant &imovel);

// ---- participants ----

inline const QString MensagemSomaParticipantes =
    QStringLiteral("Percentuais informados incorretamente. A soma dos percentuais deve ser 100%!");

// The sum of the sale's participants' percentages and values in the database,
// leaving out one row (the one being edited) when given.
struct SomaComissionados
{
    Percentual percentual;
    Currency valor;
    int linhas = 0;
};
SomaComissionados SomarParticipantes(const QSqlDatabase &db, int venda, std::optional<int> semSequencia = std::nullopt);
// The next sequence of the sale's participants (its highest + 1).
int ProximaSequenciaParticipante(const QSqlDatabase &db, int venda);

// What a participant row is stored with: its sequence (a new row the sale's
// next, an edited row its own) and its value on the pool. Refused, before
// anything is stored, when the sum with this row would pass 100 %.
struct ParticipantePreparado
{
    int sequencia;
    Currency valor;
};
ParticipantePreparado PrepararParticipante(const QSqlDatabase &db, int venda, std::optional<int> sequenciaEditada, Percentual percentual,
                                           Currency pool);
// Every participant's value again on the sale's new pool (in sequence order,
// the row completing 100 % taking the rest), inside the caller's transaction.
void RederivarParticipantes(const QSqlDatabase &db, int venda, Currency pool);

// The brokers' team as participants of type "E": one row per member with
// the sale's next sequences, all or none.
struct MembroEquipe
{
    int corretor;
    Percentual percentual;  // of the whole brokers' part
    Currency valor;
};
// The members as participants of type "E", in one transaction. When they
// complete the brokers' part (`pool`) with the rows stored, read again in that
// transaction, the last member takes what is left of it.
void GravarEquipe(const QSqlDatabase &db, int venda, Currency pool, const QList<MembroEquipe> &membros);

// ---- secondary parties ----

// The property's co-owners become the new sale's secondary sellers, unless
// that sale already has some; inside the caller's transaction, every row or
// none.
void CopiarVendedoresSecundarios(const QSqlDatabase &db, int venda, const QVariant &imovel);
// The main buyer's share: 100 less the secondary buyers' ("100%" without any).
QString PercentualCompradorPrincipal(const QSqlDatabase &db, int venda);
// Whether the client already is a secondary buyer of the sale.
bool CompradorSecundarioRepetido(const QSqlDatabase &db, int venda, const QVariant &cliente);

// ---- instalments ----

// What a sale gives its new receivable (CR_ columns).
struct DadosVendaConta
{
    int venda = 0;
    QVariant comprador;
    QVariant imovel;
    QDate data;
    QString observacoes;
    QString formaPagamento;
    QVariant ato;
    QVariant valorTotal;
};
QVariantMap ContaReceberDaVenda(const DadosVendaConta &v);
// The caption of the payment tab by the own-property flag.
QString LegendaFormaPagamento(const QString &imovelProprio);
// The read-only instalment grid of a sale of the agency's own property, in
// the registry and in the archive.
ds::DbGrid *GradeParcelasVenda(QWidget *pai, ds::DataSource *fonte);

// ---- the archive ----

inline const QString MensagemRestauroImovelIndisponivel =
    QStringLiteral("Desculpe, não será possível restaurar esta venda.\rImóvel não esta disponível!");
// Puts an archived sale back into the registry with its property marked
// sold, in one transaction: the property must still be free ("D"), which
// the update itself decides. False (nothing written) when it is not; throws
// ErroBanco when the database refuses.
bool RestaurarVenda(const QSqlDatabase &db, int venda, int imovel);
// Deletes an archived sale for good with its participants and parties (the
// schema's cascades), in one transaction, unless a ledger row, a receivable
// or a generated document still names it: then the first such table, and
// nothing is deleted.
QString ExcluirVendaArquivada(const QSqlDatabase &db, int venda);
