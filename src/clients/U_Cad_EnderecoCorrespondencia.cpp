/*
 * Edits the mailing address columns of a record owned by the caller, either a client or a rental.
 * The constructor creates the edits and wires the buttons; LigarCliente or LigarLocacao must
 * follow to attach a dataset, and both go through ligar, which binds the same edits to columns
 * that differ by prefix. The m_locacao flag keeps the mode and decides which city column the
 * search fills and whether the city's name is taken from the record.
 */
#include "clients/U_Cad_EnderecoCorrespondencia.h"

#include "clients/ControlesCliente.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_Cad_EnderecoCorrespondencia::TFrm_Cad_EnderecoCorrespondencia(QWidget *owner)
    : QDialog(owner)
    , DtSrc(new ds::DataSource(nullptr, this))
{
    setObjectName(QStringLiteral("Frm_Cad_EnderecoCorrespondencia"));
    setWindowTitle(QStringLiteral("Cadastro de Endereço para Correspondências"));
    auto *f = new QFormLayout(this);
    // No source or column is passed yet, because the columns are known only once ligar receives a
    // prefix.
    const auto edit = [this](const char *nome) { return EditLigado(this, nome, nullptr, nullptr); };
    EdtNome = edit("EdtNome");
    EdtNome->setReadOnly(true);
    LblNome = new QLabel(QStringLiteral("Cliente"), this);
    f->addRow(LblNome, EdtNome);
    EdtEndereco = edit("EdtEndereco");
    f->addRow(QStringLiteral("Endereço"), EdtEndereco);
    EdtBairro = edit("EdtBairro");
    f->addRow(QStringLiteral("Bairro"), EdtBairro);
    const LinhaCodigo cidade = CriarLinhaCodigo(this, nullptr, nullptr, "EdtCidade", "EdtCidadeNome", "BtnCidade");
    EdtCidade = cidade.codigo;
    EdtCidadeNome = cidade.nome;
    BtnCidade = cidade.botao;
    f->addRow(QStringLiteral("Cidade"), cidade.linha);
    EdtCep = edit("EdtCep");
    f->addRow(QStringLiteral("CEP"), EdtCep);
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    f->addRow(BtnOK);
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        // What is typed stays in the caller's record however the dialog closes.
        try {
            // Pushes pending text from the edits into the record. If one binding throws, the error
            // is reported here instead of escaping from the slot, the later ones are not written,
            // and the dialog stays open.
            for (ds::FieldBinding *ligacao : findChildren<ds::FieldBinding *>())
                ligacao->gravar();
        } catch (...) {
            TratarErro(std::current_exception());
            return;
        }
        accept();
    });
    connect(BtnCidade, &QPushButton::clicked, this, &TFrm_Cad_EnderecoCorrespondencia::BtnCidadeClick);
    LigarTeclasConsulta({EdtCidade, EdtCidadeNome}, {}, [this] { BtnCidadeClick(); });
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this] {
        // The city name has no binding, so it is copied whenever the record changes. The dataset
        // is null until ligar runs and may be closed, hence the checks.
        if (m_locacao && DtSrc->dataSet() && DtSrc->dataSet()->isActive())
            EdtCidadeNome->setText(DtSrc->dataSet()->field(QStringLiteral("CI_NOME")).asString());
    });
    resize(520, sizeHint().height());
}

void TFrm_Cad_EnderecoCorrespondencia::ligar(ds::DataSet &dados, const char *prefixo, const char *primeiro)
{
    // The source stays disabled until the dataset and all the bindings are in place, so the edits
    // do not react to a half-finished setup.
    DtSrc->setEnabled(false);
    DtSrc->setDataSet(&dados);
    const QString p = QString::fromLatin1(prefixo);
    // The first column comes with its full name because it does not follow the prefix: a rental
    // uses "LO_" but shows IM_ENDERECO. The others are composed, as in LO_CEPCORRESPONDENCIA.
    ds::FieldBinding::ligar(EdtNome, DtSrc, QString::fromLatin1(primeiro));
    ds::FieldBinding::ligar(EdtEndereco, DtSrc, p + QStringLiteral("ENDERECOCORRESPONDENCIA"));
    ds::FieldBinding::ligar(EdtBairro, DtSrc, p + QStringLiteral("BAIRROCORRESPONDENCIA"));
    ds::FieldBinding::ligar(EdtCidade, DtSrc, p + QStringLiteral("CIDADECORRESPONDENCIA"));
    ds::FieldBinding::ligar(EdtCep, DtSrc, p + QStringLiteral("CEPCORRESPONDENCIA"));
    DtSrc->setEnabled(true);
}

void TFrm_Cad_EnderecoCorrespondencia::LigarCliente(ds::DataSet &clientes)
{
    // Set before ligar, since the data change handler reads the flag and may run as soon as the
    // source is enabled.
    m_locacao = false;
    LblNome->setText(QStringLiteral("Cliente"));
    ligar(clientes, "CL_", "CL_NOME");
}

void TFrm_Cad_EnderecoCorrespondencia::LigarLocacao(ds::DataSet &locacoes)
{
    m_locacao = true;
    LblNome->setText(QStringLiteral("Imóvel"));
    ligar(locacoes, "LO_", "IM_ENDERECO");
    // Shows the name straight away for a record that is already open, without waiting for a change
    // signal.
    if (locacoes.isActive())
        EdtCidadeNome->setText(locacoes.field(QStringLiteral("CI_NOME")).asString());
}

void TFrm_Cad_EnderecoCorrespondencia::BtnCidadeClick()
{
    // With no search module available the click does nothing.
    if (!DMSearch)
        return;
    const bool locacao = m_locacao;
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("CIDADES - Consulta"), DMSearch->cds_procura_cidades, EdtCidadeNome,
                         [locacao](const ds::DataSet &cidade, ds::DataSet &registro) {
                             // Only the column of the current mode is written; the mode was copied
                             // into the callback by value.
                             registro.field(locacao ? QStringLiteral("LO_CIDADECORRESPONDENCIA") : QStringLiteral("CL_CIDADECORRESPONDENCIA"))
                                 .setValue(cidade.field(QStringLiteral("CI_CODIGO")).value());
                             // A rental record also carries the city's name, which the change
                             // handler displays, so code and name have to be updated together.
                             if (locacao)
                                 registro.field(QStringLiteral("CI_NOME")).setValue(cidade.field(QStringLiteral("CI_NOME")).value());
                         }});
}
