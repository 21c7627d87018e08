#pragma once

#include <QWidget>
#include <memory>

class DocumentoVistoria;

class PaginaOrdensServico;
class PaginaVistoria;
struct ImovelOrdem;
class QTabWidget;
class TDM;
class TDM_2;
namespace ds {
class DataSet;
}

// The property registry's "Vistoria" tab: the entry and the exit
// inspections of the current property, one page each, and its service
// orders.
class AbaVistoria : public QWidget
{
    Q_OBJECT

public:
    AbaVistoria(TDM &dm, TDM_2 &dm2, QWidget *parent = nullptr);
    ~AbaVistoria() override;

    void DefinirImovel(const ImovelOrdem &imovel, const QString &codigoExibido, bool inserindo);
    void DefinirNomeImovel(const QString &nome);
    void DefinirSomenteLeitura(bool somenteLeitura);
    // Entering the tab: the entry page, its list refreshed.
    void TSVistoriaEnter();
    // Entering the tab on the current row of a property list (the registry,
    // the archive): the property its columns give, none on an empty list.
    void MostrarImovelDe(const ds::DataSet &imoveis, const QString &nomeImovel, bool inserindo);

    QTabWidget *PageControlVistoria;
    PaginaVistoria *TabSheet2;  // "Vistoria de Entrada"
    PaginaVistoria *TabSheet3;  // "Vistoria de Saída"
    PaginaOrdensServico *TabSheetOS;  // "Ordens de Serviço"
    // The inspection documents of both pages; null while the report data
    // module that holds their data is not there.
    DocumentoVistoria *Documentos() const { return m_documentos.get(); }

private:
    void paginaMostrada();

    std::unique_ptr<DocumentoVistoria> m_documentos;
};
