/*
 * Prepares a form filled with receipts for the report tests and reads results back out of a
 * laid-out report. The constructor writes the base data; a test then calls carregar, which turns
 * short Recibo and Item descriptions into ReciboEmMemoria objects and loads them into the form's
 * header and item datasets. Property receipts are first loaded with contract 0, and a second pass
 * there gives them their property. TextosDocumento and CorDoTexto do not depend on the fixture and
 * work on a rel::Documento alone.
 */
#pragma once

#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "Reais.h"
#include "RelogioTeste.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/report/Documento.h"
#include "receipt_run/ReciboEmMemoria.h"
#include "receipts/JanelasRecibos.h"
#include "receipts/URecibosLocacoes.h"

#include <QDate>

// Receipts of a run loaded into a real receipts form over a fresh database
// with the receipt windows registered. Contracts 1 to 3 rent properties 1 to 3
// of owner 10 ("DONO") to tenants 21 to 23; contract 1 is collected at the
// counter with a guarantee and guarantor 30, contract 2 by bank, contract 3
// in court.
struct RecibosRelatorioTeste
{
    struct Item
    {
        const char *descricao;
        // The amount paid. Unless valorBruto is given it is the gross value too, so {"Aluguel",
        // "1000,00"} sets valorPago and valor to the same amount.
        const char *valor;
        QDate vencimento = {};
        const char *tipo = "L";
        const char *valorBruto = nullptr;  // DRL_VALOR when it differs
    };
    struct Recibo
    {
        int locacao;  // 0: a property receipt of `imovel`
        int cliente;  // RL_LOCATARIO: the tenant, or the owner on owner receipts
        QList<Item> itens;
        bool bloqueado = false;
        // Read only when `locacao` is 0. A contract receipt takes its street from the contract
        // code instead, "RUA 2" for contract 2.
        int imovel = 0;
        const char *nomeProprietario = "DONO";
        int codigoProprietario = 10;
    };

    // Members are built in this order and destroyed in reverse. The form is given m.db(), so `m`
    // must come before it, and the clock is set before the form exists.
    DataModuloTeste m;
    GravadorDialogos dialogos;
    RelogioTeste relogio{QDate(2024, 5, 20)};
    TFrm_RecibosLocacoes form{nullptr, m.db()};

    RecibosRelatorioTeste()
    {
        // The callback holds `this`, so the registration must not outlast the fixture.
        RegistrarJanelasRecibos(RegistroJanelas::Principal(), [this] { return &m.dm; }, {});
        m.dm.cds_configuracoes.edit();
        m.dm.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).setValue(QStringLiteral("IMOBILIARIA TESTE"));
        m.dm.cds_configuracoes.field(QStringLiteral("CF_RAZAOIMOB")).setValue(QStringLiteral("IMOBILIARIA TESTE LTDA"));
        m.dm.cds_configuracoes.post();
        m.dm.AplicarAlteracoes(m.dm.cds_configuracoes);
        // Rows go in from clients to properties to contracts, so an insert names only codes that
        // already exist.
        m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EMAIL) values (10, 'DONO', 'dono@exemplo.com')");
        m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_FONERES, CL_CELULAR) values (30, 'FIADOR UM', '5133334444', '51999998888')");
        const char *cobranca[] = {"C", "B", "J"};
        // The codes follow from `i`: 2 gives property 2 at "RUA 2", tenant 22 "INQUILINO 2" and
        // collection type "B". carregar builds the same tenant names and streets, so headers and
        // database agree for contracts 1 to 3.
        for (int i = 1; i <= 3; ++i) {
            m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CELULAR, CL_ENDERECORES, CL_BAIRRORES) "
                                      "values (%1, 'INQUILINO %2', '5198887777%2', 'RUA DO INQUILINO %2', 'CENTRO')")
                           .arg(20 + i)
                           .arg(i));
            m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (%1, 'RUA %1', 10)").arg(i));
            m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAINICIOCONTR, "
                                      "LO_DATAFIMCONTR, LO_DIABASE, LO_TIPOCOBRANCA, LO_GARANTIA) values (%1, %1, %2, 'N', "
                                      "'2024-01-10', '2024-12-10', 10, '%3', '%4')")
                           .arg(i)
                           .arg(20 + i)
                           .arg(QString::fromLatin1(cobranca[i - 1]))
                           .arg(i == 1 ? "S" : "N"));
        }
        m.executar("insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (1, 30)");
    }
    ~RecibosRelatorioTeste()
    {
        // The registry is shared through Principal(), so a window left in it would still be there
        // for the next test.
        for (const char *classe : {"TFrm_FiltroRecibos", "TFrm_RecibosLocacoes", "TFrmBloqueio", "TFrmRecibosLocacoesAlteraData",
                                   "TFrm_RelAlugueisReceber", "TFrm_RelAlugueisAtraso"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
    }

    void carregar(const char *modo, const QList<Recibo> &recibos, const QDate &dataBase = QDate(2024, 5, 10))
    {
        FormularioRecibos::Modo md;
        md.modo = QString::fromLatin1(modo);
        md.titulo = QStringLiteral("RECIBOS - Locações");
        form.DefinirModo(md);
        FormularioRecibos::Execucao execucao;
        execucao.mes = QStringLiteral("05/24");
        execucao.data = dataBase;
        form.DefinirExecucao(execucao);
        QList<ReciboEmMemoria> lista;
        for (const Recibo &r : recibos) {
            ReciboEmMemoria rm;
            rm.cabecalho.locacao = r.locacao;
            rm.cabecalho.locatario = r.cliente;
            rm.cabecalho.nomeLocatario = r.locacao ? QStringLiteral("INQUILINO %1").arg(r.locacao) : QString();
            rm.cabecalho.codigoProprietario = r.codigoProprietario;
            rm.cabecalho.nomeProprietario = QString::fromUtf8(r.nomeProprietario);
            rm.cabecalho.endereco = QStringLiteral("RUA %1").arg(r.locacao ? r.locacao : r.imovel);
            rm.cabecalho.mesRef = QStringLiteral("05/24");
            rm.cabecalho.dataPagamento = QDate(2024, 5, 20);
            // One flag sets the tenant's and the owner's block alike, so the same data serves a
            // form loaded in either mode.
            if (r.bloqueado) {
                rm.cabecalho.bloqueioLoc = rm.cabecalho.bloqueioProp = QStringLiteral("S");
                rm.cabecalho.bloqueioLocMes = rm.cabecalho.bloqueioPropMes = QStringLiteral("12/24");
            }
            int n = 0;
            for (const Item &i : r.itens) {
                ItemRecibo item;
                item.item = ++n;
                item.locacao = r.locacao;
                // Holds the client on tenant receipts as well. The pass over property receipts
                // below relies on it to find their items.
                item.proprietario = r.cliente;
                item.tipo = QString::fromLatin1(i.tipo);
                item.descricao = QString::fromUtf8(i.descricao);
                item.mesRef = rm.cabecalho.mesRef;
                item.valorPago = Reais(i.valor);
                item.valor = i.valorBruto ? Reais(i.valorBruto) : item.valorPago;
                item.vencimento = i.vencimento;
                if (!r.locacao)
                    item.imovel = r.imovel;
                rm.itens << item;
            }
            // The header totals are computed from the items, so a test cannot load a receipt whose
            // header and items disagree.
            const TotaisRecibo t = TotalizarItens(rm.itens);
            rm.cabecalho.valor = t.valor;
            rm.cabecalho.valorPago = t.valorPago;
            lista << rm;
        }
        CarregarRecibos(lista, form.CdsRecLocTemp(), form.CdsDRecLocTemp());
        // Property receipts: no contract, the property on the header.
        for (const Recibo &r : recibos) {
            if (r.locacao)
                continue;
            ds::MemDataSet &c = form.CdsRecLocTemp();
            c.locate("RL_LOCACAO", 0);
            c.edit();
            c.field("RL_LOCACAO").clear();
            c.field("RP_IMOVEL").setAsInteger(r.imovel);
            c.post();
            ds::MemDataSet &itens = form.CdsDRecLocTemp();
            // Without the filter, the walk reaches the items of all receipts and not just those it
            // lets through.
            itens.setFiltered(false);
            for (itens.first(); !itens.eof(); itens.next()) {
                // Items of a property receipt are recognised by contract 0 and their client alone.
                // Property receipts loaded in one call therefore need different `cliente` codes,
                // or the items of both would get the same property.
                if (itens.field("DRL_LOCACAO").asInteger() != 0 || itens.field("DRL_PROPRIETARIO").asInteger() != r.cliente)
                    continue;
                itens.edit();
                itens.field("DRL_LOCACAO").clear();
                itens.field("DRP_IMOVEL").setAsInteger(r.imovel);
                itens.field("DRP_LANCIMOVEL").setAsString("S");
                itens.post();
            }
        }
        // The edits above move the datasets to other records. Going back to the first and
        // refreshing gives tests a known start: the first receipt of the list is the current one.
        form.CdsRecLocTemp().first();
        form.AtualizarRecibo();
        form.DefinirControlesAtivos(true);
    }
};

// Every text of a laid-out report, page after page, band after band.
inline QStringList TextosDocumento(const rel::Documento &d)
{
    QStringList textos;
    for (const rel::Pagina &p : d.paginas)
        for (const rel::BandaImpressa &b : p.bandas)
            for (const rel::ItemImpresso &i : b.itens)
                if (i.tipo == rel::ItemImpresso::Tipo::Texto)
                    textos << i.texto;
    return textos;
}

// The colour of the first text item that reads `texto`; invalid when none.
inline QColor CorDoTexto(const rel::Documento &d, const QString &texto)
{
    // The whole text has to match, case included, so "DONO" does not find an item that reads "DONO
    // PRINCIPAL".
    for (const rel::Pagina &p : d.paginas)
        for (const rel::BandaImpressa &b : p.bandas)
            for (const rel::ItemImpresso &i : b.itens)
                if (i.tipo == rel::ItemImpresso::Tipo::Texto && i.texto == texto)
                    return i.cor;
    return {};
}
