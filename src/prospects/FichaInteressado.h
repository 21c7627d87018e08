#pragma once

#include <QList>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
namespace ds {
class DataSet;
class DataSource;
class DbGrid;
}

// The prospect's record as the registry lays it out, bound to a source: the
// registry edits it, the archive shows the same controls over its own list.

// The person's data over the record's sub-tabs.
struct CabecalhoInteressado
{
    QGridLayout *grade;
    QLabel *codigo;
    QLineEdit *nome, *telefone, *celular, *cpf, *rg, *endereco, *email, *trabalho, *data, *contato, *nascimento;
    QLineEdit *veiculo, *veiculoNome, *cliente, *clienteNome, *ultimoAtendimento;
    QPushButton *btnVeiculo, *btnConsultaCPF, *btnCliente, *btnCadastrar;
    QCheckBox *clienteCadastrado;
    QButtonGroup *situacao;
};
CabecalhoInteressado MontarCabecalhoInteressado(QWidget *pai, ds::DataSource *fonte);
// The client name box: the prospect's name while a client is linked.
void MostrarClienteInteressado(QLineEdit *clienteNome, const ds::DataSet &interessado);

// "Interesse": the types, the kind of interest, the values and the brokers
// (whose grid `grade` builds inside the group).
struct AbaInteresse
{
    QWidget *aba;
    QList<QCheckBox *> tipos;  // in the matching order AP, CC, CR, LJ, SL, GL, TR, RR, OU
    QButtonGroup *tipoInteresse;
    QLineEdit *valorMin, *valorMax, *quartos;
    QPlainTextEdit *obs;
    ds::DbGrid *corretores;
    QPushButton *adicionar, *remover;
    QLabel *corretorUsuario;
};
AbaInteresse MontarInteresseInteressado(ds::DataSource *fonte, const std::function<ds::DbGrid *(QWidget *)> &grade);

// "Atendimentos": the history of `atendimentos`, the attendance's fields and
// buttons, and the next attendance of the prospect in `fonte`.
struct AbaAtendimentos
{
    QWidget *aba;
    ds::DbGrid *historico;
    QLineEdit *tipoContato, *tipoContatoNome, *data, *hora;
    QPlainTextEdit *descricao;
    QPushButton *btnTipoContato, *btnNovo, *btnGravar, *btnCancelar, *btnExcluir;
    QCheckBox *agendar;
    QLineEdit *agendaData, *agendaHora, *agendaDescricao;
};
AbaAtendimentos MontarAtendimentosInteressado(ds::DataSource *fonte, ds::DataSource *atendimentos);

// The grid of the prospect's selected properties.
ds::DbGrid *GradeSelecionadosInteressado(QWidget *pai, ds::DataSource *selecionados);
