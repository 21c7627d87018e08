#pragma once

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
namespace ds {
class DataSource;
class DbGrid;
}

// The controls the small editing dialogs of every registry build alike.

// An edit named `nome` bound to `campo` of the source (none when empty).
QLineEdit *EditLigado(QWidget *pai, const char *nome, ds::DataSource *fonte, const char *campo);

// A code edit, the plain name edit beside it and the look-up button "...",
// on one row.
struct LinhaCodigo
{
    QLineEdit *codigo;
    QLineEdit *nome;
    QPushButton *botao;
    QHBoxLayout *linha;
};
LinhaCodigo CriarLinhaCodigo(QWidget *pai, ds::DataSource *fonte, const char *campo, const char *edtCodigo, const char *edtNome,
                             const char *botao);

// The row "&Incluir", "&Gravar", "&Excluir" … "&Fechar" of the small editing dialogs.
struct BotoesEdicao
{
    QPushButton *incluir;
    QPushButton *gravar;
    QPushButton *excluir;
    QPushButton *fechar;
    QHBoxLayout *linha;
};
BotoesEdicao CriarBotoesEdicao(QWidget *pai);

// The top of the small editing dialogs: the owner's label in bold
// (LblCliente: a client's name, a contract, a property) over the list
// (DBGrid1) of `fonte`, laid out in `v`.
struct CabecalhoLista
{
    QLabel *cliente;
    ds::DbGrid *grade;
};
CabecalhoLista CriarCabecalhoLista(QWidget *pai, QVBoxLayout *v, ds::DataSource *fonte);

// A handler whose errors go to the application's handler, followed by `depois`.
std::function<void()> Seguro(std::function<void()> passo, std::function<void()> depois = {});
// The check of a box being left, as Seguro, that does not run again inside
// itself: the focus its own message takes ends the box's editing again,
// which would stack a second message.
std::function<void()> ConferenciaAoSair(std::function<void()> passo);

// A registry's special filter: the red "Filtrar" the usage instructions
// speak of, told apart from the generic one of the same caption.
void MarcarFiltroEspecial(QPushButton *botao);
