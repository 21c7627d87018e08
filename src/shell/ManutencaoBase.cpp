/*
 * Runs bulk corrections on database rows and moves loose files from the data folders into the file
 * stores. The corrections read through Ler, write through Executar and commit a single Transacao
 * at the end. The migrations find a file with ArquivoNaPasta, from a name held in a row or built
 * from it, and hand it to Migrar, which counts or lists the outcome and moves the original only
 * once the store has accepted it. Progress goes out through the caller's callbacks, and refused
 * files come back in the result without stopping the run.
 */
#include "shell/ManutencaoBase.h"

#include "prospects/RegrasInteressados.h"

#include "common/library/FuncoesTexto.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/filestore/ArmazemArquivos.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVariant>

namespace manutencao {
namespace {

using Linha = QVariantList;

// Every row of a statement the program writes itself, values bound.
QList<Linha> Ler(const QSqlDatabase &db, const QString &sql, const QVariantHash &parametros = {})
{
    // Reads the whole result into memory, so callers can change the same tables while they loop
    // over the returned rows. Columns are reached by position, so the order in the SELECT matters
    // to each caller.
    SqlQuery q(db);
    q.setSql(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QList<Linha> linhas;
    for (; !q.eof(); q.next()) {
        Linha l;
        for (int c = 0; c < q.fieldNames().size(); ++c)
            l.append(q.value(c));
        linhas.append(l);
    }
    return linhas;
}

// Runs one statement that returns no rows. Parameter names are given without the colon that marks
// them in the SQL.
void Executar(const QSqlDatabase &db, const QString &sql, const QVariantHash &parametros)
{
    SqlQuery q(db);
    q.setSql(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execSql();
}

// Pads to four digits but never cuts: 57 gives 0057 and 12345 stays 12345.
QString ComZeros(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'));
}

// A file of the folder by its name, found as Windows finds it: without
// regard to case. Empty when there is none.
QString ArquivoNaPasta(const QString &pasta, const QString &nome)
{
    // The exact name is tried first, which spares the folder scan. An empty `nome` gives the path
    // of the folder itself, which may well exist, so callers that take the name from a row test
    // the name as well as the result.
    const QString exato = QDir(pasta).filePath(nome);
    if (QFileInfo::exists(exato))
        return exato;
    const QStringList entradas = QDir(pasta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entradas)
        if (e.compare(nome, Qt::CaseInsensitive) == 0)
            return QDir(pasta).filePath(e);
    return {};
}

// After the store took it: copied into the copies folder (overwriting), then
// removed. A copy that fails keeps the original where it was.
void MoverParaCopias(const QString &arquivo, const QString &pastaCopias)
{
    // Without a copies folder the original stays in place, although the store already holds the
    // file.
    if (!QDir().mkpath(pastaCopias))
        return;
    const QString destino = QDir(pastaCopias).filePath(QFileInfo(arquivo).fileName());
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(destino);
    if (QFile::copy(arquivo, destino))
        QFile::remove(arquivo);
}

// Stores the file through `armazenar` and moves it when it was taken.
void Migrar(const QString &arquivo, const QString &pastaCopias, ResultadoMigracao &r, const std::function<bool()> &armazenar)
{
    // Storing comes before moving: a refusal or an exception here leaves the original where it
    // was, ready for another run.
    if (!armazenar()) {
        r.recusados.append(arquivo);
        return;
    }
    ++r.armazenados;
    // An empty folder means "store but do not move", as used for the inspection templates.
    if (!pastaCopias.isEmpty())
        MoverParaCopias(arquivo, pastaCopias);
}

QString Copias(const PastasMigracao &p, const char *pasta)
{
    return QDir(p.executavel).filePath(QString::fromLatin1(pasta));
}

QString Dados(const PastasMigracao &p, const char *pasta)
{
    return QDir(p.dados).filePath(QString::fromLatin1(pasta));
}

} // namespace

// Loads the sales first, then updates them one by one in a single transaction. A sale without a
// valid date is named in `ignorados` and does not stop the others or count as updated.
ResultadoCorrecao AtualizarSequencialVendas(const QSqlDatabase &db, const Progresso &progresso)
{
    const QList<Linha> vendas = Ler(db, QStringLiteral("SELECT VE_CODIGO, VE_DATA FROM VENDAS ORDER BY VE_CODIGO"));
    ResultadoCorrecao r;
    Transacao t(db);
    for (const Linha &v : vendas) {
        const QDate data = v.at(1).toDate();
        if (!data.isValid()) {
            r.ignorados.append(QStringLiteral("Venda %1 sem data").arg(v.at(0).toInt()));
            progresso.texto(r.ignorados.constLast());
            continue;
        }
        // Year and month become one number that sorts by time: 15 March 2019 gives 2019 * 100 + 3
        // = 201903.
        Executar(db, QStringLiteral("UPDATE VENDAS SET VE_SEQUENCIA = :SEQ WHERE VE_CODIGO = :CODIGO"),
                 {{QStringLiteral("SEQ"), data.year() * 100 + data.month()}, {QStringLiteral("CODIGO"), v.at(0)}});
        ++r.atualizados;
    }
    t.commit();
    return r;
}

// The separators go before the length is measured, so 12.345-678 counts as eight characters and
// comes back as 12345678, whatever was typed.
QString CepAjustado(const QString &cep, const QString &digitado, ModoCep modo)
{
    QString resultado = cep;
    resultado.remove(QLatin1Char(',')).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    // These inputs would keep the loop below running for ever: nothing typed, or a replacement of
    // six characters or fewer. For them the CEP just loses its separators.
    if (digitado.isEmpty() || (modo == ModoCep::Trocar && digitado.size() <= 6))
        return resultado;
    // Replacing takes one pass, while appending may take several: 1234 with 56 typed becomes
    // 123456, still six characters, and then 12345656.
    while (resultado.size() <= 6)
        resultado = modo == ModoCep::Trocar ? digitado : resultado + digitado;
    return resultado;
}

// Writes each property back whether or not its values changed, so `atualizados` ends as the number
// of properties read and can drive the progress bar on the way.
ResultadoCorrecao AjustarCeps(const QSqlDatabase &db, const QString &digitado, ModoCep modo, const Progresso &progresso)
{
    const QList<Linha> imoveis = Ler(db, QStringLiteral("SELECT IM_CODIGO, IM_CEP, IM_BAIRRO FROM IMOVEIS ORDER BY IM_CODIGO"));
    ResultadoCorrecao r;
    Transacao t(db);
    for (const Linha &im : imoveis) {
        ++r.atualizados;
        progresso.texto(QStringLiteral("Atualizando: %1 de %2 Imóveis").arg(r.atualizados).arg(imoveis.size()));
        progresso.barra(r.atualizados, int(imoveis.size()));
        // Only a null district is replaced; any stored value, 0 included, is written back as it
        // was.
        Executar(db, QStringLiteral("UPDATE IMOVEIS SET IM_CEP = :CEP, IM_BAIRRO = :BAIRRO WHERE IM_CODIGO = :CODIGO"),
                 {{QStringLiteral("CEP"), CepAjustado(im.at(1).toString(), digitado, modo)},
                  {QStringLiteral("BAIRRO"), im.at(2).isNull() ? QVariant(1) : im.at(2)},
                  {QStringLiteral("CODIGO"), im.at(0)}});
    }
    t.commit();
    return r;
}

// Works in three steps inside one transaction: it reads the links between prospects and brokers,
// rebuilds INTERESSADOS_AGENCIA from them, and writes each prospect's agency text from the rebuilt
// table. A prospect whose brokers have no agency gets no row there, so its IN_AGENCIA is not
// touched.
ResultadoCorrecao AtualizarAgenciaInteressados(const QSqlDatabase &db, const Progresso &progresso)
{
    ResultadoCorrecao r;
    Transacao t(db);
    const QList<Linha> corretores = Ler(db, QStringLiteral("SELECT IC.IC_INTERESSADO, CR.CO_CODAGENCIA FROM INTERESSADOCORRETORES IC "
                                                           "LEFT OUTER JOIN CORRETOR CR ON CR.CO_CODIGO = IC.IC_CORRETOR "
                                                           "ORDER BY IC.IC_INTERESSADO"));
    SqlQuery::executarDireto(db, QStringLiteral("DELETE FROM INTERESSADOS_AGENCIA"));
    for (const Linha &c : corretores) {
        // The outer join gives null both for a broker that does not exist and for one without an
        // agency; neither makes a link.
        if (c.at(1).isNull())
            continue;
        const QVariantHash chave = {{QStringLiteral("INTERESSADO"), c.at(0)}, {QStringLiteral("AGENCIA"), c.at(1)}};
        // Two brokers of the same agency would give the same pair twice. The count sees the rows
        // inserted earlier in this loop, so the pair is stored once.
        const QList<Linha> ja = Ler(db, QStringLiteral("SELECT COUNT(*) FROM INTERESSADOS_AGENCIA "
                                                       "WHERE IA_AGENCIA = :AGENCIA AND IA_INTERESSADOS = :INTERESSADO"), chave);
        if (ja.constFirst().at(0).toInt() < 1)
            Executar(db, QStringLiteral("INSERT INTO INTERESSADOS_AGENCIA (IA_INTERESSADOS, IA_AGENCIA) VALUES (:INTERESSADO, :AGENCIA)"), chave);
    }
    // Each prospect's agencies in the order they were linked.
    QList<std::pair<QVariant, QList<QVariant>>> agencias;
    for (const Linha &ia : Ler(db, QStringLiteral("SELECT IA_INTERESSADOS, IA_AGENCIA FROM INTERESSADOS_AGENCIA "
                                                  "ORDER BY IA_INTERESSADOS, RDB$DB_KEY"))) {
        // The rows come sorted by prospect, so a change of prospect starts a new group: (7, 1),
        // (7, 3), (9, 1) give 7 with agencies 1 and 3, and 9 with agency 1. Without the sort a
        // prospect could be split into several groups, and the last one would overwrite the
        // others.
        if (agencias.isEmpty() || agencias.constLast().first != ia.at(0))
            agencias.append({ia.at(0), {}});
        agencias.last().second << ia.at(1);
    }
    for (const auto &[interessado, codigos] : agencias) {
        progresso.texto(QStringLiteral("Interessado %1").arg(interessado.toInt()));
        Executar(db, QStringLiteral("UPDATE INTERESSADOS SET IN_AGENCIA = :AGENCIA WHERE IN_CODIGO = :CODIGO"),
                 {{QStringLiteral("AGENCIA"), TextoAgenciasInteressado(codigos)}, {QStringLiteral("CODIGO"), interessado}});
        ++r.atualizados;
    }
    t.commit();
    return r;
}

// Tries the possible photo names of each property instead of listing the folder, so a missing
// number does not hide the later ones. Files whose property is not in IMOVEIS are never looked at.
ResultadoMigracao MigrarFotos(const QSqlDatabase &db, const PastasMigracao &pastas, const Progresso &progresso)
{
    ResultadoMigracao r;
    const QString fotos = Dados(pastas, "Fotos");
    const QList<Linha> imoveis = Ler(db, QStringLiteral("SELECT IM_CODIGO FROM IMOVEIS ORDER BY IM_CODIGO"));
    int n = 0;
    for (const Linha &im : imoveis) {
        progresso.barra(++n, int(imoveis.size()));
        const int codigo = im.at(0).toInt();
        // One row holds the descriptions of all the photos of a property. It is read once, before
        // the photo loop; without a row the photos are stored with an empty description.
        SqlQuery descricoes(db);
        descricoes.setSql(QStringLiteral("SELECT * FROM IMOVEISFOTOS WHERE IF_IMOVEL = :IMOVEL"));
        descricoes.setParam(QStringLiteral("IMOVEL"), codigo);
        descricoes.open();
        for (int numero = 1; numero <= 19; ++numero) {
            // The first photo has the bare name and the following ones count from 1: for property
            // 57, number 1 is foto0057.jpg and number 3 is foto0057 (2).jpg.
            const QString nome = numero == 1 ? QStringLiteral("foto%1.jpg").arg(ComZeros(codigo))
                                             : QStringLiteral("foto%1 (%2).jpg").arg(ComZeros(codigo)).arg(numero - 1);
            const QString arquivo = ArquivoNaPasta(fotos, nome);
            if (arquivo.isEmpty())
                continue;
            // The column carries the photo number in two digits and not the one in the file name:
            // foto0057 (2).jpg takes its text from IF_FOTO03.
            const QString descricao =
                descricoes.eof() ? QString() : descricoes.asString(QStringLiteral("IF_FOTO%1").arg(numero, 2, 10, QLatin1Char('0')));
            Migrar(arquivo, Copias(pastas, "fotos_copiadas_BD"), r,
                   [&] { return foto_Incluir(pastas.fotos, codigo, numero, arquivo, descricao); });
        }
    }
    return r;
}

// Runs the same loop over the clients' and the properties' attachments; the kind, C or I, tells
// the two apart in the store.
ResultadoMigracao MigrarAnexos(const QSqlDatabase &db, const PastasMigracao &pastas, const Progresso &progresso)
{
    struct Lista
    {
        const char *sql;
        const char *tipo;
    };
    static const Lista listas[] = {
        {"SELECT CD_CLIENTE, CD_DOCUMENTO FROM CLIENTEDOCUMENTOS ORDER BY CD_CLIENTE", "C"},
        {"SELECT ID_IMOVEL, ID_DOCUMENTO FROM IMOVEISDOCUMENTOS ORDER BY ID_IMOVEL", "I"},
    };
    ResultadoMigracao r;
    for (const Lista &lista : listas) {
        const QList<Linha> linhas = Ler(db, QString::fromLatin1(lista.sql));
        // `numero` counts the files found and not the rows, and it runs on from one owner to the
        // next: files of clients 5, 5 and 8 get 1, 2 and 3. A row without a file uses up no
        // number, and the second list starts again at 1.
        int numero = 0, n = 0;
        for (const Linha &l : linhas) {
            progresso.barra(++n, int(linhas.size()));
            const QString arquivo = ArquivoNaPasta(Dados(pastas, "Anexos"), l.at(1).toString());
            if (l.at(1).toString().isEmpty() || arquivo.isEmpty())
                continue;
            ++numero;
            Migrar(arquivo, Copias(pastas, "Anexos_copiados_BD"), r, [&] {
                return arquivo_Incluir(pastas.arquivos, l.at(0).toInt(), numero, QString::fromLatin1(lista.tipo), arquivo);
            });
        }
    }
    return r;
}

// A leading zero of the day is lost in the number: 5 March 2019 is written 05032019 and gives
// 5032019. An invalid date formats as empty text and gives 0, so the caller has to test the date
// first.
int NumeroDaData(const QDate &data)
{
    return data.toString(QStringLiteral("ddMMyyyy")).toInt();
}

namespace {

// One list of stored documents: each row's file, kind, owner and number.
struct PassoDocumentos
{
    const char *texto;
    const char *sql;  // owner, number, file name
    const char *pasta;
    const char *tipo;
    const char *copias;
};

// The order of the columns is fixed: MigrarDocumentos passes the first to the store as owner, the
// second as number, and looks for the file named in the third. DOCUMENT rows have no owner, so
// their own code fills both places. The other lists share one folder and are told apart by their
// kind.
const PassoDocumentos PassosDocumentos[] = {
    {"TRANSFERINDO MODELOS (TABLE DOCUMENT)", "SELECT DC_CODIGO, DC_CODIGO, DC_NOME FROM DOCUMENT ORDER BY DC_NOME", "Modelos",
     "MODELO", "Modelos_copiados_BD"},
    {"TRANSFERINDO DOCS (TABLE LOCACOESDOCS)", "SELECT LD_LOCACAO, LD_CODIGO, LD_ARQUIVO FROM LOCACOESDOCS ORDER BY LD_CODIGO",
     "Documentos", "DOCUMENTO_LOCACAO", "Documentos_copiados_BD"},
    {"TRANSFERINDO DOCS (TABLE VENDASDOCS)", "SELECT VD_VENDA, VD_CODIGO, VD_ARQUIVO FROM VENDASDOCS ORDER BY VD_CODIGO",
     "Documentos", "DOCUMENTO_VENDA", "Documentos_copiados_BD"},
    {"TRANSFERINDO DOCS (TABLE IMOVEISDOCS)", "SELECT ID_IMOVEL, ID_CODIGO, ID_ARQUIVO FROM IMOVEISDOCS ORDER BY ID_CODIGO",
     "Documentos", "DOCUMENTO_IMOVEL", "Documentos_copiados_BD"},
    {"TRANSFERINDO DOCS (TABLE CLIENTESDOCS)", "SELECT CD_CLIENTE, CD_CODIGO, CD_ARQUIVO FROM CLIENTESDOCS ORDER BY CD_CODIGO",
     "Documentos", "DOCUMENTO_CLIENTE", "Documentos_copiados_BD"},
    {"TRANSFERINDO DOCS (TABLE PROPOSTASDOCS)", "SELECT PD_PROPOSTA, PD_CODIGO, PD_ARQUIVO FROM PROPOSTASDOCS ORDER BY PD_CODIGO",
     "Documentos", "DOCUMENTO_PROPOSTA", "Documentos_copiados_BD"},
    {"TRANSFERINDO DOCS (TABLE VISITASDOC)", "SELECT VD_VISITA, VD_CODIGO, VD_ARQUIVO FROM VISITASDOC ORDER BY VD_CODIGO",
     "Documentos", "DOCUMENTO_VISITA", "Documentos_copiados_BD"},
};

// The inspections of one direction: the table, its columns, the kind and the
// name prefixes tried in turn (the code written with four digits or not).
struct PassoVistorias
{
    const char *texto;
    const char *tabela;
    // Put in front of the column names in the query: VI gives VI_CODIGO, VI_DATA and VI_IMOVEL.
    const char *prefixoColuna;
    const char *tipo;
    QStringList prefixos;
    bool codigoComZeros;
};

} // namespace

// Goes through three groups in turn: the document lists, the two inspection templates, and the
// inspections of each direction. A row whose file is not found is passed over without a message;
// `ignorados` receives only inspections without a date.
ResultadoMigracao MigrarDocumentos(const QSqlDatabase &db, const PastasMigracao &pastas, const QString &modeloVistoria,
                                   const QString &modeloVistoriaSaida, const Progresso &progresso)
{
    ResultadoMigracao r;
    for (const PassoDocumentos &passo : PassosDocumentos) {
        progresso.texto(QString::fromUtf8(passo.texto));
        const QList<Linha> linhas = Ler(db, QString::fromLatin1(passo.sql));
        int n = 0;
        for (const Linha &l : linhas) {
            progresso.barra(++n, int(linhas.size()));
            const QString arquivo = ArquivoNaPasta(Dados(pastas, passo.pasta), l.at(2).toString());
            if (l.at(2).toString().isEmpty() || arquivo.isEmpty())
                continue;
            Migrar(arquivo, Copias(pastas, passo.copias), r, [&] {
                return arquivo_Incluir(pastas.documentos, l.at(0).toInt(), l.at(1).toInt(), QString::fromLatin1(passo.tipo), arquivo);
            });
        }
    }

    progresso.texto(QStringLiteral("TRANSFERINDO MODELOS DE VISTORIA (ENTRADA E SAÍDA)"));
    // The entry template is stored with 1 as owner and number, the exit template with 2. Both are
    // paths given by the caller, not names within the data folder, and they stay where they are
    // after being stored.
    const QString modelos[] = {modeloVistoria, modeloVistoriaSaida};
    for (int i = 0; i < 2; ++i)
        if (!modelos[i].isEmpty() && QFileInfo(modelos[i]).isFile())
            Migrar(modelos[i], QString(), r, [&] {
                return arquivo_Incluir(pastas.documentos, i + 1, i + 1, QStringLiteral("MODELO_VISTORIA"), modelos[i]);
            });

    const QList<PassoVistorias> vistorias = {
        {"TRANSFERINDO VISTORIAS DE ENTRADA", "VISTORIA", "VI", "VISTORIA_ENTRADA",
         {QStringLiteral("VISTORIA ENTRADA - "), QStringLiteral("VISTORIA - "), QStringLiteral("VISTORIA E - ")}, true},
        {"TRANSFERINDO VISTORIAS DE SAÍDA", "VISTORIASAIDA", "VS", "VISTORIA_SAIDA", {QStringLiteral("VISTORIA SAIDA - ")}, false},
    };
    // Loaded once for both directions, because the address and the client's name are parts of the
    // file names built below.
    const QList<Linha> imoveis = Ler(db, QStringLiteral("SELECT IM.IM_CODIGO, IM.IM_ENDERECO, CL.CL_NOME FROM IMOVEIS IM "
                                                        "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                                        "ORDER BY IM.IM_CODIGO"));
    for (const PassoVistorias &passo : vistorias) {
        progresso.texto(QString::fromUtf8(passo.texto));
        int n = 0;
        for (const Linha &im : imoveis) {
            progresso.barra(++n, int(imoveis.size()));
            const int codigo = im.at(0).toInt();
            const QString c = QString::fromLatin1(passo.prefixoColuna);
            // Table and column names cannot be bound as parameters, so they are put into the text
            // from the fixed list above; the property code is bound.
            const QList<Linha> linhas = Ler(db, QStringLiteral("SELECT %1_CODIGO, %1_DATA FROM %2 WHERE %1_IMOVEL = :IMOVEL")
                                                    .arg(c, QString::fromLatin1(passo.tabela)),
                                            {{QStringLiteral("IMOVEL"), codigo}});
            for (const Linha &v : linhas) {
                const QDate data = v.at(1).toDate();
                // The date supplies the item number in the store, so an inspection without one is
                // reported and left out.
                if (!data.isValid()) {
                    r.ignorados.append(QStringLiteral("Vistoria %1 do imóvel %2 sem data").arg(v.at(0).toInt()).arg(codigo));
                    progresso.texto(r.ignorados.constLast());
                    continue;
                }
                // Builds the part of the name after the prefix. Entry inspection 2 of property 57
                // at "Rua A" for "Cliente B" gives "0057 - Rua A - Cliente B - Cod 2"; an exit one
                // starts with 57. Inspection 1 has no "Cod" part, and an empty client name drops
                // out together with its dash.
                QString resto = (passo.codigoComZeros ? ComZeros(codigo) : QString::number(codigo)) + QStringLiteral(" - ")
                                + im.at(1).toString();
                if (!im.at(2).toString().isEmpty())
                    resto += QStringLiteral(" - ") + im.at(2).toString();
                if (v.at(0).toInt() != 1)
                    resto += QStringLiteral(" - Cod ") + v.at(0).toString();
                // The first prefix that leads to a file wins, and the break keeps one inspection
                // from being stored again under another prefix, even when the store refused the
                // file.
                for (const QString &prefixo : passo.prefixos) {
                    const QString arquivo = ArquivoNaPasta(Dados(pastas, "Documentos"), AjustaNomeArquivo(prefixo + resto + QStringLiteral(".doc")));
                    if (arquivo.isEmpty())
                        continue;
                    Migrar(arquivo, Copias(pastas, "Documentos_copiados_BD"), r, [&] {
                        return arquivo_Incluir(pastas.documentos, codigo, NumeroDaData(data), QString::fromLatin1(passo.tipo), arquivo);
                    });
                    break;
                }
            }
        }
    }
    return r;
}

ResultadoCopia CopiarFotosSite(const QString &origem, const QString &destino, const Progresso &progresso)
{
    ResultadoCopia r;
    // The outcome is not tested here: if the folder cannot be made, each copy fails and is listed
    // in `erros`.
    QDir().mkpath(destino);
    // QDir matches name filters without regard to case unless told otherwise, so FOTO.JPG is found
    // too.
    const QFileInfoList fotos = QDir(origem).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (const QFileInfo &foto : fotos) {
        // Shows the number the photo will have if it succeeds; after a failure the next photo
        // shows the same number again.
        progresso.texto(QStringLiteral("Copiando Foto %1").arg(r.copiadas + 1));
        const QString alvo = QDir(destino).filePath(foto.fileName().toLower());
        // Needed because QFile::copy does not overwrite. Two source names that differ only in case
        // share one target, so the later one replaces the earlier and both are counted.
        QFile::remove(alvo);
        if (!QFile::copy(foto.filePath(), alvo)) {
            r.erros.append(QStringLiteral("Erro ao copiar %1 para %2").arg(foto.filePath(), alvo));
            progresso.texto(r.erros.constLast());
            continue;
        }
        ++r.copiadas;
    }
    return r;
}

} // namespace manutencao
