#pragma once

#include "properties/inspections/Vistorias.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

class Cadeia;
class TDM;
class TfrmEditor;
class QWidget;
struct ContextoDocumento;
namespace docx {
class DocumentoDocx;
}
namespace ds {
class DataSet;
}

// The Word document of an inspection: the kind's template (kept by the
// settings screen under "MODELO_VISTORIA") filled with the inspection's
// items and the property's, its latest rental's and the rental's parties'
// data, stored in the documents database under the property and the
// inspection's date, and shown in the file editor.

struct ItemVistoria
{
    QString peca;
    QString situacao;
};

// What the document needs of the page the user is on.
struct DadosDocumentoVistoria
{
    const TipoVistoria *tipo = nullptr;
    int imovel = 0;
    QString codigoImovel; // as the registry shows it, "0012"
    QString endereco;
    vistorias::Vistoria vistoria;
    QVector<ItemVistoria> itens; // in the order the list shows them
};

// "VISTORIA E - 0012 - AV BRASIL 500 APTO 1 - MARIA DA SILVA.docx": the
// address cut to 20 characters, the tenant's name to the kind's length and
// left out when blank, " - Cod N" for any inspection but the first;
// characters a file name cannot hold become blanks.
QString NomeDocumentoVistoria(const TipoVistoria &tipo, const QString &codigoImovel, const QString &endereco,
                              const QString &locatario, int codigoVistoria);
// The stored document's number: the date's digits as dd/mm/yyyy (1022024
// for 01/02/2024).
int NumeroDataVistoria(const QDate &data);

// The items in place of the first "#vistoria#", each as its piece and its
// condition on paragraphs of their own; any further "#vistoria#" gives an
// empty paragraph. False when the template has no "#vistoria#".
bool PreencherItensVistoria(docx::DocumentoDocx &documento, const QVector<ItemVistoria> &itens);

// The other placeholders, from the property's row of cds_imoveisVistoria
// (its latest rental first): the rental, the owner, the tenant, the rental's
// guarantors, the property, today and the agency's city, the signatures.
// Without a rental every rental, tenant and guarantor placeholder is emptied.
void PreencherDadosVistoria(const ContextoDocumento &ctx, const ds::DataSet &imovel);

// One run from the page's "&Documento".
class DocumentoVistoria
{
public:
    // `imoveisVistoria` is the report data module's cds_imoveisVistoria.
    DocumentoVistoria(TDM &dm, Cadeia &imoveisVistoria);

    // Shows the editor modally; tests replace it.
    std::function<void(TfrmEditor &editor)> ExecutarEditor;

    // `focoModelo` takes the focus when the kind has no template.
    void Gerar(QWidget *dono, const DadosDocumentoVistoria &dados, QWidget *focoModelo);

private:
    TDM &m_dm;
    Cadeia &m_imoveis;
};
