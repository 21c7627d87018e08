#pragma once

#include "platform/data/MemDataSet.h"
#include "platform/ui/Dialogos.h"

#include <QList>
#include <QSet>
#include <QString>

// The selection files: the records a user marks in the client, property and
// rental registries (sales and proposals are only read: no registry of theirs
// marks records yet), kept beside the executable (one set per installation)
// as client-dataset XML packets with CODIGO (i4, required) and DESCRICAO
// (string 51), rows in the order they were added, codes unique. Registries
// write them; report filters, the receipt run and the document generator
// read them.
enum class TipoSelecao { Clientes, Imoveis, Locacoes, Vendas, Propostas };

// What a kind of selection is called in its file, its dialog and its messages.
struct DefSelecao
{
    QString tabela;         // the kind text the dialog is given
    QString arquivo;        // file name beside the executable
    QString nomeMensagens;  // "Clientes" in "Atenção (Seleção de Clientes)"
    QString aviso;          // what a reader says when nothing is selected
};
const DefSelecao &Definicao(TipoSelecao tipo);
// "CLIENTES", "IMOVEIS", "VENDAS", "PROPOSTAS"; any other text is the
// rentals' selection.
TipoSelecao TipoDaTabela(const QString &tabela);
// The file of the kind in the executable's folder.
QString ArquivoSelecao(TipoSelecao tipo);
// "Atenção (Seleção de Clientes)" and its siblings.
QString TituloSelecao(TipoSelecao tipo);

// One selection file as a dataset of its two fields. The dataset writes the
// whole file when it is closed after a change (or when the file is missing);
// a damaged file raises ds::ErroPacoteXml when it is opened.
class Selecao
{
public:
    explicit Selecao(TipoSelecao tipo);
    ~Selecao();
    Selecao(const Selecao &) = delete;
    Selecao &operator=(const Selecao &) = delete;

    static constexpr int LarguraDescricao = 51;

    TipoSelecao tipo() const { return m_tipo; }
    ds::MemDataSet &dados() { return m_dados; }

    // Binds the dataset to the kind's file and creates it empty when it is
    // missing; the dataset is left closed.
    void Vincular();
    // Opens the file (reading it again) and keeps the codes it holds.
    void Abrir();
    // Closes, writing the file when it changed.
    void Fechar();

    bool Contem(int codigo) const { return m_codigos.contains(codigo); }
    // Appends the record when its code is not there yet; true when appended.
    bool Adicionar(int codigo, const QString &descricao);
    // Deletes the row of the code, when there is one.
    void Remover(int codigo);
    // Every row gone.
    void Esvaziar();
    // The codes in file order.
    QList<int> Codigos();

private:
    void lerCodigos();

    TipoSelecao m_tipo;
    ds::MemDataSet m_dados;
    QSet<int> m_codigos;
};

// What other screens read: the selected codes in file order (none when the
// file is missing). A damaged file raises ds::ErroPacoteXml.
QList<int> CodigosSelecionados(TipoSelecao tipo);
// The codes kept by a condition on `coluna` ("CL.CL_CODIGO"): groups of at
// most LoteCondicao codes in IN lists joined by OR, in parentheses. The codes
// are integers read from the file, so they enter the text as numbers.
QString CondicaoSelecao(const QString &coluna, const QList<int> &codigos);
inline constexpr int LoteCondicao = 1500;
// "Código igual a 3 e 7 e 12": the filter label of an applied selection.
QString DescricaoSelecao(const QList<int> &codigos);
// The reader's step: the condition over `coluna` for the kind's selection;
// with nothing selected, the kind's message ("Desculpe, mas não existem
// clientes selecionados para aplicar. …") with `icone` (a MessageBox icon
// flag) and an empty text.
QString CondicaoSelecionados(TipoSelecao tipo, const QString &coluna, unsigned icone = Dialogos::MB_ICONINFORMATION);
