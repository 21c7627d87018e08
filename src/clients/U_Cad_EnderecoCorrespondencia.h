#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
namespace ds {
class DataSet;
class DataSource;
}

// The address letters and bank slips go to when it is not the client's own:
// edits the caller's record in place (a client, or a rental in the rental
// registry), which the caller saves or cancels with its own buttons.
class TFrm_Cad_EnderecoCorrespondencia : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_Cad_EnderecoCorrespondencia(QWidget *owner);

    // Client mode: CL_NOME and the client's mailing columns.
    void LigarCliente(ds::DataSet &clientes);
    // Rental mode: the rented property's address (IM_ENDERECO) and the
    // rental's mailing columns, with the city's name (CI_NOME) shown.
    void LigarLocacao(ds::DataSet &locacoes);

    ds::DataSource *DtSrc;
    QLabel *LblNome;
    QLineEdit *EdtNome;
    QLineEdit *EdtEndereco;
    QLineEdit *EdtBairro;
    QLineEdit *EdtCidade;
    QLineEdit *EdtCidadeNome;
    QLineEdit *EdtCep;
    QPushButton *BtnCidade;
    QPushButton *BtnOK;

    void BtnCidadeClick();

private:
    void ligar(ds::DataSet &dados, const char *prefixo, const char *primeiro);
    bool m_locacao = false;
};
