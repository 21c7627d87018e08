/*
 * Describes the configuration form as data: a constant table with one row per control, and the
 * list of its tab pages. A row joins a settings column to its tab, group, kind and label, and the
 * functions below derive the rest from it: NomeControle its name, Codigos and Legendas the two
 * halves of its choices. Both of these rest on the same parser, itens(), so they can't disagree.
 * Nothing here changes at run time, but the order and the addresses of the rows matter, because
 * NomeControle looks backwards through the table to tell repeated columns apart.
 */
#include "shell/configuracoes/TabelaConfiguracoes.h"

#include "collection/BancosCobranca.h"

#include <QHash>

namespace TabelaConfiguracoes {

namespace {

// One-letter aliases that keep the table rows short; they stand fourth in each row, right after
// the column. The kind also decides how the row's items are read: in this table just the L and O
// rows have any, and itens() treats the two differently.
constexpr Tipo T = Tipo::Texto;
constexpr Tipo M = Tipo::Memo;
// A Lista item has no separate code: the whole text is both code and label. Rewording one, say
// "Mês a Mês" in CF_COBRANCAFORMA, therefore changes the code that Codigos returns as well,
// accents included.
constexpr Tipo L = Tipo::Lista;
// An Opcoes item is written code=label, so the label can be reworded while the code stays.
// "N=&Nunca" gives the code "N" and the label "&Nunca"; the ampersand is kept, and in Qt button
// texts it marks the shortcut letter.
constexpr Tipo O = Tipo::Opcoes;
constexpr Tipo C = Tipo::Caixa;
constexpr Tipo I = Tipo::Imagem;

// Shared by the phone and fax rows of the Empresa tab, so that both take the same mask.
constexpr const char *Fone = "(99)9999-9999;0_;";
// The bank choices come from the collection code instead of being typed again here. They serve a
// Lista row, CF_COBRANCACODIGOBANCO, so the text has to keep the '|' separator that itens() cuts
// at, and each piece ends up as code and label alike.
constexpr const char *Bancos = BancosCobranca;
// Shared by CF_SALVARDOCUMENTOS and CF_SALVARVISTORIAS, which thus offer the same three codes, S,
// P and N. A choice added here appears for both settings, so whatever reads either column must be
// able to deal with it.
constexpr const char *Salvar = "S=&Sempre|P=&Perguntar se Deseja Salvar|N=&Nunca";
// Shared by the tenant's and the owner's receipt model, CF_MODELORECIBOLOC and CF_MODELORECIBOPRO,
// with the codes P, W and G. The template belonging to each is a separate text row next to it,
// whose column ends in COD.
constexpr const char *Modelo = "P=&Pré definido|W=Definido via &Word|G=Definido via &Gerador de Relatórios";
// A tab is named by its path, the parent page and the sub-page joined by a slash. Not every slash
// is a level, though: in "Central de Integração/CRECI/SP" the second one belongs to the portal's
// name, so a path must not be cut at each slash. Abas() writes the same paths out as literals, and
// a change here has to be repeated there.
constexpr const char *Site = "Central de Integração/Site";
// This constant is the tab path. The text "Conta" that follows it in some rows is a group inside
// that tab, beside groups such as "Carteira", "Layout" and the ones for single banks.
constexpr const char *Conta = "Cobrança Bancária/Dados da Conta";
// This tab shows some columns that also have a row elsewhere: CF_COBRANCAMENSAGEM and
// CF_COBRANCATAXA are on the account tab too, CF_MULTAPERC and CF_JUROSMORA under Recibos Locação.
// Both rows name the same settings column, so they are two views of one value and not separate
// settings for this service.
constexpr const char *Pixapay = "Cobrança Bancária/Dados da Conta Pixapay";
// From here on the constants are group captions, the second text of a row. Rows belong together
// through equal text, so a caption used by many rows is kept in one place, where a spelling change
// can't split the group. An empty caption means that the row has no group.
constexpr const char *FtpSite = "FTP do Site para Transferência de Arquivos";
constexpr const char *Lembr = "Exibição dos Lembretes";
// Two ways of charging the fine share this group: the choice CF_MULTAFORMA selects 1 or 2, and the
// labels of the percentage rows start with the number they belong to. The choice has an empty
// label of its own, since its options carry the text.
constexpr const char *Multa = "Cálculo da Multa para Inquilinos em Atraso (Recibos e Boletos Impressos Internamente)";
constexpr const char *PreDefinido = "Recibo Pré definido";
constexpr const char *Email = "Envio de Email";

// Each row reads: tab, group, column, kind, label, items, mask, flags, own name, a number and a
// range such as "0..99". The values are positional, so one near the end needs the earlier ones
// filled in, with "" or 0 where nothing applies; those left off the end take their defaults. Flags
// are Oculto, Senha and SomenteLeitura. A column may occur twice, as CF_PORTALOLXEMAIL does under
// OLX and Viva Real. Before moving or inserting such a row, see NomeControle: among unnamed rows
// the first keeps the plain column name.
const Controle Tabela[] = {
    // Empresa
    {"Empresa", "", "CF_NOMEIMOB", T, "Nome Imobiliária"},
    {"Empresa", "", "CF_RAZAOIMOB", T, "Razão Social Imobiliária"},
    {"Empresa", "", "CF_ENDERECOIMOB", T, "Endereço"},
    {"Empresa", "", "CF_BAIRROIMOB", T, "Bairro"},
    {"Empresa", "", "CF_CIDADEIMOB", T, "Cidade"},
    {"Empresa", "", "CF_CEPIMOB", T, "CEP", "", "99999-999;0;_"},
    {"Empresa", "", "CF_FONE", T, "Fone", "", Fone},
    {"Empresa", "", "CF_FAX", T, "Fax", "", Fone},
    {"Empresa", "", "CF_CNPJ", T, "CNPJ", "", "99.999.999/9999-99;0;_"},
    {"Empresa", "", "CF_CRECI", T, "CRECI"},
    {"Empresa", "", "CF_LOGOREL", I, "Logotipo para relatórios / NFSE"},
    {"Empresa", "", "CF_LOGOEMPRESA", I, "Logotipo empresa", "", "", Oculto},
    {"Empresa", "", "CF_CPFRESP", T, "CPF Responsável da Empresa", "", "999.999.999-99;0;_"},
    {"Empresa", "", "CF_UFIMOB", T, "UF"},
    {"Empresa", "", "CF_CODCIDADEIMOB", T, "Código Cidade DIMOB"},
    {"Empresa", "", "CF_LOGOREL_CAMINHO", T, "Caminho para o logo da empresa"},

    // Atendimentos
    {"Atendimentos", "Atendimento a Interessados", "CF_ATENDDIAS", T, "Agendar próximos atendimentos para…dias após o último."},
    {"Atendimentos", "Atendimento a Interessados", "CF_ATENDDESCRICAO", T, "Descrição para o próximo atendimento"},
    {"Atendimentos", "Atendimento a Interessados", "CF_INTERESSADOPRAZOATENDIMENTO", C,
     "Dar prazo para adicionar novo corretor no atendimento ao interessado"},
    {"Atendimentos", "Atendimento a Interessados", "CF_INTERESSADODIASATENDIMENTO", T,
     "Quantidade de dias para adicionar novo corretor no atendimento:…dias."},

    // Central de Integração > Site
    {Site, FtpSite, "CF_TIPO_FTP_PORTAIS", O, "Forma de integração dos portais",
     "S=Enviar ao FTP do site da imobiliária|A=Enviar ao FTP da Orvo Zirozizi", "", 0, "RGFormaPortais"},
    {Site, FtpSite, "CF_SITEFTP", T, "Host"},
    {Site, FtpSite, "CF_SITEUSUARIO", T, "Usuário"},
    {Site, FtpSite, "CF_SITESENHA", T, "Senha", "", "", Senha},
    {Site, FtpSite, "CF_SITEPORTA", T, "Porta"},
    {Site, FtpSite, "CF_PASTA_CARGAXML_SITE", T, "Pasta carga XML site"},
    {Site, FtpSite, "CF_PASTA_CARGAXML_PORTAIS", T, "Pasta carga XML portais"},
    {Site, FtpSite, "CF_PASTA_CARGAXML_BOLETOS", T, "Pasta carga XML boletos"},
    {Site, FtpSite, "CF_PASTA_CARGAXML_RECIBOS", T, "Pasta carga XML recibos"},
    {Site, FtpSite, "CF_PASTA_FOTOS", T, "Pasta fotos"},
    {Site, FtpSite, "CF_URL_FOTOS", T, "URL fotos"},
    {Site, FtpSite, "CF_QTDIMOVEISINTEGRACAO", T, "Quantidade Imóveis por xml"},
    {Site, "", "CF_SITEENVIAR", O, "Forma de Integração", "E=&Enviar ao site automaticamente|N=&Apenas gerar integração", "", 0,
     "RGForma"},
    {Site, "Configuração", "CF_SITELAYOUTEXPORTACAO", L, "Layout Integração com Site",
     "PADRÃO|PADRÃO COM CARACTERÍSTICAS|ADAMANTIS|NETTODESIGN|PERFILJT|VALORIZAWEB"},
    {Site, "Configuração", "CF_SITEIDIMOBILIARIA", T, "ID Imobiliária"},
    {Site, "Configuração", "CF_SITEESPACONOMES", C, "Servidor aceita nomes de arquivos com espaços"},
    {Site, "Configuração", "CF_SITEURL", T, "Site Imobiliária"},
    {Site, "Configuração", "CF_SITEINTEGRACAOTEMPORARIO", O, "Modo de Integração com o Site",
     "N=Permanente - Site da Empresa|S=Temporário - Velquora Site Teste", "", 0, "DbModo"},

    // Central de Integração > Boletos e Demonstrativos
    {"Central de Integração/Boletos e Demonstrativos", "", "CF_BOLETOSRECIBOSSITE", O, "Forma de Integração",
     "S=&Enviar ao FTP do Site da Imobiliária|I=E&nviar ao FTP da Orvo Zirozizi|D=&Desabilitar esta Integração", "", 0,
     "RGFormaBoletos"},
    {"Central de Integração/Boletos e Demonstrativos", "", "CF_ENVIARRECIBOBOLETO", O, "Enviar para o site",
     "0=Todos|1=Somente Boletos|2=Somente  Demonstrativos", "", 0, "RGEnviarSite"},

    // Central de Integração > portals
    {"Central de Integração/WebCasas", "", "CF_URLPORTAISXMLWEBCASAS", T, "URL para XML", "", "", Oculto},
    {"Central de Integração/WebCasas", "", "CF_PORTALWEBCASAS", C, "Ativar Portal WebCasas"},
    {"Central de Integração/WebCasas", "", "CF_PORTALWEBCASASCODIGOCLIENTE", T, "Código Cliente"},
    {"Central de Integração/ImovelWeb", "", "CF_PORTALIMOVELWEB", C, "Ativar Portal ImovelWeb"},
    {"Central de Integração/ImovelWeb", "", "CF_PORTALIMOVELWEBCODIGOCLIENTE", T, "Código Cliente"},
    {"Central de Integração/CRECI/SP", "", "CF_PORTALCRECISP", C, "Ativar Portal CRECI/SP"},
    {"Central de Integração/CRECI/SP", "", "CF_PORTALCRECISPSENHA", T, "Senha", "", "", Senha},
    {"Central de Integração/CRECI/SP", "", "CF_PORTALCRECISPNUMEROCRECI", T, "CRECI Cliente"},
    {"Central de Integração/OLX", "", "CF_PORTALOLX", C, "Ativar Portal OLX"},
    {"Central de Integração/OLX", "", "CF_PORTALOLXEMAIL", T, "e-mail para receber interessados"},
    {"Central de Integração/Viva Real", "", "CF_PORTALVIVAREAL", C, "Ativar Portal Viva Real"},
    {"Central de Integração/Viva Real", "", "CF_PORTALOLXEMAIL", T, "e-mail para receber interessados"},
    {"Central de Integração/Viva Real", "", "CF_PORTALVIVAREAL_OCULTARCEP", C, "Ocultar o campo CEP"},
    {"Central de Integração/Super Achei", "", "CF_PORTALSUPERACHEI", C, "Ativar Portal SuperAchei"},
    {"Central de Integração/Top Casas", "", "CF_PORTALTOPCASAS", C, "Ativar Portal Top Casas"},
    {"Central de Integração/Tique Imóveis", "", "CF_PORTALTIQUEIMOVEIS", C, "Ativar Portal Tique Imóveis"},
    {"Central de Integração/Tique Imóveis", "", "CF_PORTALTIQUEIMOVEISANUNCIANTE", T, "Código Anunciante"},
    {"Central de Integração/Imóveis do Rio Grande", "", "CF_PORTALIMOVEISDORIOGRANDE", C,
     "Ativar Portal Imóveis do Rio Grande e demais do grupo"},
    {"Central de Integração/Chaves na Mão", "", "CF_PORTALCHAVESNAMAO", C, "Ativar portal Chaves na Mão"},

    // Cobrança Bancária (above its sub-tabs)
    {"Cobrança Bancária", "", "CF_COBRANCAMAISBANCOS", O, "Utilizar Cobrança", "N=Para uma &Única Conta|S=Para &Mais de Uma Conta", "",
     0, "RGCobrancaMaisBancos"},
    {"Cobrança Bancária", "", "CF_COBRANCACODIGOBANCO", L, "Código do Banco:", Bancos, "", 0, "CBBanco"},

    // Cobrança Bancária > Dados da Conta
    {Conta, "Conta", "CF_COBRANCACODIGOAGENCIA", T, "Código da Agência"},
    {Conta, "Conta", "CF_COBRANCADIGITOAGENCIA", T, "Dv"},
    {Conta, "Conta", "CF_COBRANCABANCONUMEROCONTA", T, "Número da Conta"},
    {Conta, "Conta", "CF_COBRANCABANCODIGITOCONTA", T, "Dv"},
    {Conta, "Conta", "CF_COBRANCACODIGOCEDENTE", T, "Código do Beneficiário"},
    {Conta, "Conta", "CF_COBRANCADIGITOCODIGOCEDENTE", T, "Dv"},
    {Conta, "Conta", "CF_COBRANCACEDENTE", T, "Beneficiário", "", "", 0, "", 60},
    {Conta, "Conta", "CF_COBRANCASACADORAVALISTA", T, "Sacador/Avalista", "", "", 0, "", 60},
    {Conta, "Conta", "CF_COBRANCAREGISTRO", L, "Tipo de Cobrança", "Sem Registro|Registrada", "", 0, "CBTipoCobranca"},
    {Conta, "Conta", "CF_PERFILCONVENIO", T, "Código/Perfil Do Convênio", "", "", Oculto},
    {Conta, "Conta", "CF_CONTABANCARIA", T, "Vincular Conta Bancária"},
    {Conta, "Carteira", "CF_COBRANCACARTEIRA", T, "Padrão"},
    {Conta, "Carteira", "CF_COBRANCACARTEIRAEMAIL", T, "Envio por e-mail"},
    {Conta, "Carteira", "CF_COBRANCACARTEIRAREMESSA", T, "Remessa"},
    {Conta, "Layout", "CF_COBRANCALAYOUT", L, "Cobrança", "CNAB 240|CNAB 400|CNAB 400 C"},
    {Conta, "Layout", "CF_COBRANCABOLETOLAYOUTNN", L, "Boleto",
     "lnC4_N7 - Conv 4 dígitos, N. Núm 7 dígitos|lnC6_N5 - Conv 6 dígitos, N. Núm 5 dígitos|"
     "lnC7_N10 - Conv 7 dígitos, N. Núm 10 dígitos|lnLIVRE - Livre|lnN11 - Livre, Nosso Núm 11 dígitos|"
     "lnN16 - Livre, Nosso Núm 16 dígitos|lnN17 - Livre, Nosso Núm 17 dígitos"},
    {Conta, "Banco do Brasil", "CF_COBRANCABBVARIACAOCARTEIRA", T, "Variação da Carteira"},
    {Conta, "Banco do Brasil", "CF_COBRANCAAILOSCONVENIO", T, "Convênio"},
    {Conta, "Banco do Brasil", "CF_COBRANCAPREFIXONOSSONUMERO", T, "Prefixo do Nosso Número (999)"},
    {Conta, "Banco do Brasil", "CF_COBRANCAAGENCIACOBRADORA", T, "Agência Cobradora com dígito (999)"},
    {Conta, "Sicredi", "CF_COBRANCAPOSTOCEDENTE", T, "Posto Cedente"},
    {Conta, "AILOS", "CF_COBRANCAAILOSCONVENIO", T, "Convênio"},
    {Conta, "AILOS", "CF_COBRANCAAILOSCEB", T, "CEB"},
    {Conta, "Boleto", "CF_COBRANCAMENSAGEM", T, "Intrução do boleto:", "", "", 0, "", 60},
    {Conta, "Boleto", "CF_COBRANCABOLETOLAYOUT", L, "Tipo de Boleto", "Padrão|Padrão F-V|Carnê|Fatura|Fatura F-V"},
    {Conta, "Boleto", "CF_COBRANCAIMPRESSAO", L, "Impressão", "Banco|Imobiliária"},
    {Conta, "Boleto", "CF_COBRANCABANCOINSTRUCAOBAIXA1", O, "Baixa Automática",
     "0=Baixa Manual|2=15 dias após vencimento|3=30 dias após vencimento", "", Oculto, "RGBaixaAutomatica"},
    {Conta, "Boleto", "CF_COBRANCANUMARQ", T, "Número arq de remessa (próximo)"},
    {Conta, "Boleto", "CF_COBRANCANUMREG", T, "Nosso Número (próximo)", "", "", 0, "DBEdit17"},
    {Conta, "Boleto", "CF_TAXABANCARIATEXTO", T, "Texto Taxa Bancária"},
    {Conta, "Boleto", "CF_PORTETEXTO", T, "Texto Porte"},
    {Conta, "Boleto", "CF_COBRANCATAXA", T, "Valor da Taxa Bancária"},
    {Conta, "Boleto", "CF_COBRANCAPORTE", T, "Valor do Porte"},
    {Conta, "Boleto", "CF_COBRANCAFORMA", L, "Forma de Geração da Cobrança", "Agrupado|Mês a Mês"},
    {Conta, "Boleto", "CF_COBRANCACODIGOFLASH", T, "Cód FLASH"},
    {Conta, "Boleto", "CF_COBRANCALANCARVALORLIQUIDO", C,
     "Emitir Boleto com Valor Líquido em caso de Locações com Bonificação ou Desconto"},
    {Conta, "Boleto", "CF_COBRANCALANCARTAXABANCARIA", C,
     "Lançar Taxa Bancária (Descontada Pelo Banco) no Recibo no Momento da Apropriação"},
    {Conta, "Cálculo de Correção para Boletos em Atraso", "CF_MULTAPERCBANCO", T, "Aplicar Multa de…% após"},
    {Conta, "Cálculo de Correção para Boletos em Atraso", "CF_MULTADIASBANCO", T, "…dias de atraso"},
    {Conta, "Cálculo de Correção para Boletos em Atraso", "CF_JUROSMORABANCO", T, "Cobrar Juros de mora de…% ao dia"},
    {Conta, "Cálculo de Correção para Boletos em Atraso", "CF_MOSTRARJUROSMULTADESCRICAO", C,
     "Mostrar cálculo dos juros e multa na descrição do boleto"},
    {Conta, "Protesto Automático", "CF_COBRANCAPROTESTOAUTOMATICO", C, "Protestar Automaticamente", "", "", 0, "CBProtestar"},
    {Conta, "Protesto Automático", "CF_COBRANCAPROTESTODIAS", T, "Dias para Protestar"},
    {Conta, "Impressão Boleto", "CF_COBRANCAAPARECERCODLOCACAO", C, "Imprimir Código da Locação"},
    {Conta, "Impressão Boleto", "CF_COBRANCAAPARECERENDERECO", C, "Imprimir Endereço do Imóvel"},

    // Cobrança Bancária > Dados da Conta Pixapay
    {Pixapay, "", "CF_PIX_SISTEMA_IDPK", T, "Código do Sistema:"},
    {Pixapay, "", "CF_PIX_EMPRESA_IDPK", T, "Código da Empresa:"},
    {Pixapay, "", "CF_PIX_FILIAL_IDPK", T, "Código da Filial(Padrão \"0\"):"},
    {Pixapay, "", "CF_PIX_EMAIL", T, "E-Mail:"},
    {Pixapay, "", "CF_PIX_SENHA", T, "Senha:", "", "", Senha},
    {Pixapay, "", "CF_PIX_TIPO_API", O, "Tipo da API", "0=Sandbox|1=Produção", "", 0, "RGTipoApi"},
    {Pixapay, "", "CF_MULTAPERC", T, "Aplicar Multa de"},
    {Pixapay, "", "CF_JUROSMORA", T, "Cobrar Juros de mora de…% ao dia"},
    {Pixapay, "", "CF_COBRANCAMENSAGEM", T, "Instrução:"},
    {Pixapay, "", "CF_COBRANCALANCARVALORLIQUIDO", C,
     "Emitir Boleto com Valor Líquido em caso de Locações com Bonificação ou Desconto"},
    {Pixapay, "", "CF_COBRANCATAXA", T, "Valor da Taxa Bancária"},
    {Pixapay, "", "CF_ENVIA_EMAIL_AUT", C, "Enviar automaticamente email ao gerar a cobrança"},

    // Consulta CPF
    {"Consulta CPF", "Informações da Conta para Consulta de CPF on-line", "CF_CONSULTACPFEMAIL", T, "E-Mail acesso"},
    {"Consulta CPF", "Informações da Conta para Consulta de CPF on-line", "CF_CONSULTACPFSENHA", T, "Senha acesso", "", "", Senha},

    // Documentos
    {"Documentos", "", "CF_SALVARDOCUMENTOS", O, "Salvar Documentos Gerados pelo Sistema", Salvar},
    {"Documentos", "", "CF_SALVARVISTORIAS", O, "Salvar Vistorias Geradas pelo Sistema", Salvar},
    {"Documentos", "", "CF_DOCUMENTOSSEMENDERECO", C, "Ao Preencher Automaticamente \"Não\" Colocar Endereço Para Clientes"},
    {"Documentos", "", "CF_DOCUMENTOSCHARCASE", O, "Formatação para Nomes de Pessoas",
     "0=&MAIÚSCULAS|1=&minúsculas|2=&Primeira Maiúscula|3=&Não Formatar"},
    {"Documentos", "Modelos para Vistorias", "CF_MODELOVISTORIA", T, "Vistoria de Entrada"},
    {"Documentos", "Modelos para Vistorias", "CF_MODELOVISTORIASAIDA", T, "Vistoria de Saída"},

    // e-mail
    {"e-mail/Recibos", "", "CF_EMAILMENSAGEM", M, "Mensagem"},
    {"e-mail/Recibos", "", "CF_EMAILASSUNTORECIBO", T, "Assunto"},
    {"e-mail/Boletos", "", "CF_BOLETOMENSAGEM", M, "Mensagem"},
    {"e-mail/Boletos", "", "CF_BOLETOASSUNTORECIBO", T, "Assunto"},
    {"e-mail/Aniversariantes", "", "CF_ANIVERSARIANTEMENSAGEM", M, "Mensagem"},
    {"e-mail/Aniversariantes", "", "CF_ANIVERSARIANTEASSUNTO", T, "Assunto"},
    {"e-mail/Contas a Receber", "", "CF_CONTASRECEBERMENSAGEM", M, "Mensagem"},
    {"e-mail/Contas a Receber", "", "CF_CONTASRECEBERASSUNTO", T, "Assunto"},
    {"e-mail/Recibos Vencidos", "", "CF_RECIBOSVENCIDOSMENSAGEM", M, "Mensagem"},
    {"e-mail/Recibos Vencidos", "", "CF_RECIBOSVENCIDOSASSUNTO", T, "Assunto"},
    {"e-mail/Boletos Aviso Quitacao", "", "CF_BOLETOSAVISOQUITACAOMENSAGEM", M, "Mensagem"},
    {"e-mail/Boletos Aviso Quitacao", "", "CF_BOLETOSAVISOQUITACAOASSUNTO", T, "Assunto"},
    {"e-mail", "Descrições padrões para envio de emails", "CF_EMAILFORMAENVIO", L, "Forma de Envio:", "API|Zovir77.dll"},

    // Fotos
    {"Fotos", "Ao Importar Fotos dos Imóveis", "CF_FOTOSREDIMENSIONAR", C, "Redimensionar"},
    {"Fotos", "Ao Importar Fotos dos Imóveis", "CF_FOTOSMARCADAGUA", C, "Aplicar Marca D'Água"},
    {"Fotos", "Ao Importar Fotos dos Imóveis", "CF_FOTOSOPCOES", C, "Exibir Opções"},
    {"Fotos", "Ao Redimensionar Fotos Utilizar", "CF_FOTOSTIPOREDIMENSIONAR", L, "Tamanho:", "fixo|proporcional", "", 0, "cbTipoTam"},
    {"Fotos", "Ao Redimensionar Fotos Utilizar", "CF_FOTOSLARGURA", T, "Largura (pixels)"},
    {"Fotos", "Ao Redimensionar Fotos Utilizar", "CF_FOTOSALTURA", T, "Altura (pixels)"},
    {"Fotos", "Ao Redimensionar Fotos Utilizar", "CF_IMAGEMMARCADAGUA", T, "Arquivo de marca d'água", "", "", 0, "edtMarcaDagua"},

    // Lembretes
    {"Lembretes", "", "CF_TELAREAJUSTE", C, "Exibir Tela de Lembretes ao Iniciar"},
    {"Lembretes", Lembr, "CF_LEMBRDIASATENDIMENTOS", T, "Exibir atendimentos agendados para até …dias após a data atual", "", "",
     Oculto},
    {"Lembretes", Lembr, "CF_LEMBRDIASREAJUSTES", T, "Exibir reajustes a vencer até…dias após a data atual"},
    {"Lembretes", Lembr, "CF_LEMBRDIASSEGUROS", T, "Exibir seguros a vencer até…dias após a data atual"},
    {"Lembretes", Lembr, "CF_LEMBRDIASCONTASRECEBER", T, "Exibir contas a receber a vencer até…dias após a data atual"},
    {"Lembretes", Lembr, "CF_LEMBRDIASCONTASPAGAR", T, "Exibir contas a pagar a vencer até…dias após a data atual"},
    {"Lembretes", Lembr, "CF_LEMBANIVERSARIANTES", C, "Exibir Lembretes de Aniversariantes", "", "", 0, "DBCBAniversariantes"},
    {"Lembretes", Lembr, "CF_LEMBRDIASANIVERSARIANTES", T, "Exibir aniversariantes até …dias após a data atual"},
    {"Lembretes", Lembr, "CF_OBRIGNASCIMENTO", C, "Tornar campo Nascimento Obrigatório (Cad Clientes)"},
    {"Lembretes", Lembr, "CF_MOSTRAPROTOCOLOS", C, "Exibir Lembretes de Protocolos Vencidos"},
    {"Lembretes", Lembr, "CF_DIAATRASOPROTOCOLOS", T, "Informar protocólos após …dias após sua geração."},
    {"Lembretes", Lembr, "CF_DIASPENDATUALIZACAOIMOVEIS", T, "Imóveis com até…dias sem atualizações."},

    // NFS-e
    {"NFS-e", "", "CF_NFSEATIVARUSO", C, "Ativar uso da NFS-e", "", "", 0, "CBNFSe"},
    {"NFS-e", "", "CF_NFSEEMITENTEUNICO", O, "Emitente", "U=Ú&nico|A=Por A&gência", "", 0, "RGEmitente"},
    {"NFS-e", "", "CF_NFSEITEMSERVICO", T, "Serviço Padrão", "", "", 0, "EdtServico"},
    {"NFS-e", "", "CF_NFSEITEMSERVICO_COMPLEMENTO", C, "Informar complemento do serviço nas notas"},
    {"NFS-e", "", "CF_NFSELANCARTAXABANCARIA", C, "Lançar Taxa Bancária (Recibo Locatário para NFS-e)"},

    // Parâmetros
    {"Parâmetros", "", "CF_DIAPGTOLOC", T, "Dia de Vencimento dos Locatários"},
    {"Parâmetros", "", "CF_DIAPGTOPROP", T, "Dia de Pagamento aos Proprietários"},
    {"Parâmetros", "", "CF_DESCONTO", T, "Desconto (%)"},
    {"Parâmetros", "", "CF_TAXAADM", T, "Comissão Locação (%)", "", "", 0, "", 0, "0..99"},
    {"Parâmetros", "", "CF_VENCFERIADO", O, "Vencimento em Feriados e Fins de Semana",
     "I=Ignorar|A=Antecipar Vencimento|P=Próximo dia Útil"},
    {"Parâmetros", "", "CF_REPASSARMULTA", C, "Repassar Multa aos Proprietários sem Garantia"},
    {"Parâmetros", "", "CF_MESCOMERCIAL", C, "Considerar Mês Comercial para Cálculo do Aluguel"},
    {"Parâmetros", "", "CF_ALUGUELANTECIPADO", C, "Cobrar Aluguel Antecipado"},
    {"Parâmetros", "", "CF_USARMESVENC", C, "Usar Mês de Vencimento para Cálculo nos Recibos"},
    {"Parâmetros", "", "CF_AGRUPARLANC", C, "Agrupar Lançamentos nos Recibos", "", "", SomenteLeitura},
    {"Parâmetros", "", "CF_TOTALIZATAXAADM", C, "Totaliza Taxa de Administração"},
    {"Parâmetros", "", "CF_ULTIMODIAUTIL", C, "Último Dia Útil do Mês"},
    {"Parâmetros", "", "CF_TAXACONTR", T, "Taxa de Contrato (%)", "", "", 0, "", 0, "0..999"},
    {"Parâmetros", "", "CF_CADASTROSEMBRANCO", C, "Ao Abrir Cadastros Exibir Tela em Branco"},
    {"Parâmetros", "", "CF_COMISSAOVENDA", T, "Comissão Venda (%)"},
    {"Parâmetros", "13º Salário", "CF_TAXA13", T, "Taxa (%)", "", "", 0, "", 0, "0..99"},
    {"Parâmetros", "13º Salário", "CF_APLICA13", C, "Aplicar taxa de 13º salário"},
    {"Parâmetros", "13º Salário", "CF_MES13", L, "Mês para aplicar",
     "JANEIRO|FEVEREIRO|MARÇO|ABRIL|MAIO|JUNHO|JULHO|AGOSTO|SETEMBRO|OUTUBRO|NOVEMBRO|DEZEMBRO"},
    {"Parâmetros", "13º Salário", "CF_ALUGUELGARANTIA", C, "Locação Com Garantia"},
    {"Parâmetros", "Percentuais para Vendas", "CF_COMISSAOVENDAIMOBILIARIA", T, "Imobiliária (%)", "", "", 0, "dbEdtPercImob"},
    {"Parâmetros", "Percentuais para Vendas", "CF_COMISSAOVENDACORRETORES", T, "Corretores (%)", "", "", 0, "dbEdtPercCorr"},
    {"Parâmetros", "Percentuais para Vendas", "CF_UTILIZACOMUNICACAOINTERNA", C, "Utilizar Comunicação Interna"},
    {"Parâmetros", "Acesso ao Cadastro de Clientes pelos Corretores", "CF_SOLICITAMOTIVOACESSOCLIENTES", C,
     "Solicitar Motivo do Acesso"},
    {"Parâmetros", "Acesso ao Cadastro de Clientes pelos Corretores", "CF_VENCITEMBOLETO", C, "Utilizar Maior Vencimento Entre os Itens para Vencimento do boleto"},
    {"Parâmetros", "Acesso ao Cadastro de Clientes pelos Corretores", "CF_QUITARRECIBOSCONSULTA", C, "Utilizar Histórico de Quitações - Receber / Pagar"},
    {"Parâmetros", "Acesso ao Cadastro de Clientes pelos Corretores", "CF_CODLANCREPASSE", T, "Sequenc Lançamentos com Repasse", "", "", SomenteLeitura},
    {"Parâmetros", "Tornar Campo Obrigatório", "CF_OBRIGSUBTIPO", C, "Cadastro de Imóveis - Subtipo"},
    {"Parâmetros", "Tornar Campo Obrigatório", "CF_OBRIGNASCIMENTO", C, "Cadastro de Clientes - Nascimento"},

    // Recibos Locação
    {"Recibos Locação", Multa, "CF_MULTAFORMA", O, "", "1=1 - Aplicar Multa De|2=2 - Aplicar Multa De", "", 0, "RGAplicarMulta"},
    {"Recibos Locação", Multa, "CF_MULTAPERC", T, "1 - Aplicar Multa De…% após"},
    {"Recibos Locação", Multa, "CF_MULTADIAS", T, "…dias de atraso"},
    {"Recibos Locação", Multa, "CF_MULTAPERCDIA", T, "2 - Aplicar Multa De…% ao dia"},
    {"Recibos Locação", Multa, "CF_MULTAAODIA", C, "até o limite de", "", "", 0, "EdtAoDia2"},
    {"Recibos Locação", Multa, "CF_MULTALIMITE", T, "…dias"},
    {"Recibos Locação", Multa, "CF_JUROSMORA", T, "Cobrar Juros de mora de…% a cada"},
    {"Recibos Locação", Multa, "CF_JUROSATEDIA", T, "…dias"},
    {"Recibos Locação", Multa, "CF_MULTALANCAMENTOS", C, "Utilizar taxa de multa e juros para lançamentos  locatário"},
    {"Recibos Locação", Multa, "CF_CARENCIAJUROS", C, "Carência de dias para cobrança dos juros"},
    {"Recibos Locação", Multa, "CF_CARENCIAJUROS_DIAS", T, "…dias"},
    {"Recibos Locação", Multa, "CF_MODELORECIBOLOC", O, "Modelo de recibo do locatário", Modelo},
    {"Recibos Locação", Multa, "CF_MODELORECIBOLOCCOD", T, "Modelo Word", "", "", 0, "EdtModeloLocCod"},
    {"Recibos Locação", Multa, "CF_MODELORECIBOPRO", O, "Modelo de recibo do proprietário", Modelo},
    {"Recibos Locação", Multa, "CF_MODELORECIBOPROCOD", T, "Modelo Word", "", "", 0, "EdtModeloProCod"},
    {"Recibos Locação", PreDefinido, "CF_RECIBOSIMPRESSORA", L, "Impressora", "Bobina|Epson|HP|Grafico|Personalizada|Rima"},
    {"Recibos Locação", PreDefinido, "CF_RECIBOSACENTUACAO", O, "Acentuação", "C=&Com Acentos|S=&Sem Acentos"},
    {"Recibos Locação", PreDefinido, "CF_RECIBOSVALORPROP", C, "Imprimir coluna Valor e Taxa de Adm"},
    {"Recibos Locação", PreDefinido, "CF_RECIBOSDUASVIAS", C, "Imprimir recibo em duas vias"},
    {"Recibos Locação", PreDefinido, "CF_RECIBOLOCDATAEMBRANCO", C, "Data em branco recibo locatário"},
    {"Recibos Locação", PreDefinido, "CF_RECIBOPROPDATAEMBRANCO", C, "Data em branco recibo proprietário"},
    {"Recibos Locação", PreDefinido, "CF_RECLOCTIRARBONUS", C, "Ao Receber de Inquilinos em Atraso Tirar Bonificação"},
    {"Recibos Locação", PreDefinido, "CF_LANCPROPGARANTIA", O, "Lançamento Proprietário", "P=Padrão das Locações|S=Sempre Garantir|N=Nunca Garantir",
     "", 0, "DbGarantirLancamentos"},
    {"Recibos Locação", PreDefinido, "CF_IMPRIMIRRECIBODEPOISQUITADO", C, "Imprimir/Visualizar recibos somente depois de quitado"},
    {"Recibos Locação", PreDefinido, "CF_RECIBO_DESCRIMINAR", C, "Discriminação dos Valores ( Juros / Multa / Bonificação / ... )"},
    {"Recibos Locação", PreDefinido, "CF_EXIBIRVALORORIGINAL", C, "Exibir valor original e bonificação da locação (INFO)"},

    // Taxa Contrato
    {"Taxa Contrato", "Grupo a ser utilizado no lançamento da taxa de contrato", "CF_GRUPOTAXACONTRATO", T, "Grupo", "", "", 0,
     "DBEdit43"},

    // Server
    {"Server", "Utilizar Velquora Server Para", "CF_SERVERINTEGRACAOSITE", C,
     "Enviar Integração Site, Portais, Segunda Via de Boletos e Demonstrativos"},
    {"Server", Email, "CF_SERVEREMAILANIVERSARIANTES", C, "Aniversariantes"},
    {"Server", Email, "CF_SERVEREMAILRECIBOS", C, "Recibos Locatário / Proprietário"},
    {"Server", Email, "CF_SERVEREMAILNFSE", C, "Nota Fiscal de Serviços Eletrônica"},
    {"Server", Email, "CF_SERVEREMAILBOLETOS", C, "Boletos Bancários"},
    {"Server", Email, "CF_SERVEREMAILRECIBOSVENCIDOS", C, "Recibos Vencidos"},
    {"Server", Email, "CF_SERVEREMAILCORRETORES", C, "Para Corretores, de imóveis novos que interesse clientes interessados"},
    {"Server", Email, "CF_PASTAVELQUORASERVER", T, "Caminho Velquora Server (Central)"},
    {"Server", Email, "CF_ATIVARVELQUORASERVER", C, "Ativar Velquora Server"},
};

// Cuts a row's item text into pairs of code and label, in the order written. Codigos and Legendas
// each take one half of the pairs. '|' can't be part of a label, as there is no way to escape it.
QList<std::pair<QString, QString>> itens(const Controle &c)
{
    QList<std::pair<QString, QString>> lista;
    // The labels hold accented letters, so the text has to be read as UTF-8; Latin-1, which is
    // enough for names and columns, would garble "Mês a Mês".
    const QString texto = QString::fromUtf8(c.itens);
    // Splitting an empty text would give one empty piece, and a plain text or check box row would
    // then seem to have a single blank choice. Returning here gives it none.
    if (texto.isEmpty())
        return lista;
    for (const QString &item : texto.split(u'|')) {
        // Just the first '=' separates, so a label may contain further ones. In a Lista the sign
        // has no meaning and isn't looked for; -1 then stands for "no code", as it does for an
        // Opcoes item written without '='.
        const qsizetype igual = c.tipo == Tipo::Opcoes ? item.indexOf(u'=') : -1;
        // For "S=&Sempre" igual is 1: left(1) gives "S" and mid(2) gives "&Sempre". For the Lista
        // item "Carnê" igual is -1: the size is taken instead, so left() returns the whole text,
        // and mid(0) returns the whole text again. One expression thus serves both kinds.
        lista.append({item.left(igual < 0 ? item.size() : igual), item.mid(igual + 1)});
    }
    return lista;
}

} // namespace

// Returns a view of the table itself, not a copy; it stays valid as long as the program runs. Walk
// it by reference: the address of a row is its identity for NomeControle, and a loop variable
// holding a copy would lose it.
std::span<const Controle> Controles()
{
    return Tabela;
}

// The tab pages by path, in the order in which their first rows come in the table. The two lists
// are kept by hand and don't cover each other exactly. "Instalação" and "Utilitários" have no
// rows, so their content can't come from the table. The other way round, the rows of "Cobrança
// Bancária" and "e-mail" name a parent page, which isn't listed here by itself; whoever places
// controls has to expect rows whose tab isn't among these paths.
QStringList Abas()
{
    // The paths must equal the first text of the rows letter for letter, accents and case
    // included; "Boletos Aviso Quitacao", for one, is written without accents in both places.
    return {
        QStringLiteral("Empresa"),
        QStringLiteral("Atendimentos"),
        QStringLiteral("Central de Integração/Site"),
        QStringLiteral("Central de Integração/Boletos e Demonstrativos"),
        QStringLiteral("Central de Integração/WebCasas"),
        QStringLiteral("Central de Integração/ImovelWeb"),
        QStringLiteral("Central de Integração/CRECI/SP"),
        QStringLiteral("Central de Integração/OLX"),
        QStringLiteral("Central de Integração/Viva Real"),
        QStringLiteral("Central de Integração/Super Achei"),
        QStringLiteral("Central de Integração/Top Casas"),
        QStringLiteral("Central de Integração/Tique Imóveis"),
        QStringLiteral("Central de Integração/Imóveis do Rio Grande"),
        QStringLiteral("Central de Integração/Chaves na Mão"),
        QStringLiteral("Cobrança Bancária/Dados da Conta"),
        QStringLiteral("Cobrança Bancária/Dados da Conta Pixapay"),
        QStringLiteral("Consulta CPF"),
        QStringLiteral("Documentos"),
        QStringLiteral("e-mail/Recibos"),
        QStringLiteral("e-mail/Boletos"),
        QStringLiteral("e-mail/Aniversariantes"),
        QStringLiteral("e-mail/Contas a Receber"),
        QStringLiteral("e-mail/Recibos Vencidos"),
        QStringLiteral("e-mail/Boletos Aviso Quitacao"),
        QStringLiteral("Fotos"),
        QStringLiteral("Instalação"),
        QStringLiteral("Lembretes"),
        QStringLiteral("NFS-e"),
        QStringLiteral("Parâmetros"),
        QStringLiteral("Recibos Locação"),
        QStringLiteral("Taxa Contrato"),
        QStringLiteral("Server"),
        QStringLiteral("Utilitários"),
    };
}

// Gives a row its control name: its own if it has one, else the column, with "_2" added when an
// earlier unnamed row already uses that column. CF_OBRIGNASCIMENTO is first met under Lembretes
// and keeps its plain name there; the row under Parâmetros becomes "CF_OBRIGNASCIMENTO_2". The
// suffix isn't counted up, so names stay distinct while a column has at most two unnamed rows; a
// further one needs a name of its own. `controle` must be a row of the table, not a copy of one.
QString NomeControle(const Controle &controle)
{
    // An explicit name is returned as it stands, without a check against other rows. The test
    // reads the first character, so `nome` has to point to a text, if only an empty one.
    if (*controle.nome)
        return QString::fromLatin1(controle.nome);
    const QString coluna = QString::fromLatin1(controle.coluna);
    // Searches from the top of the table, so the result follows from the row's position: swapping
    // the two CF_MULTAPERC rows would pass the plain name from the Pixapay tab to the one under
    // Recibos Locação.
    for (const Controle &c : Tabela) {
        // Compares addresses, not contents, to stop at the row itself; just the rows before it
        // count. A copy has another address, so the loop would run on to the original, take it for
        // an earlier use and add "_2" even to a column that occurs once.
        if (&c == &controle)
            break;
        // Rows with a name of their own are passed over: they don't use the column as their name,
        // so they can't clash with it. One match is enough to settle the name.
        if (!*c.nome && coluna == QLatin1String(c.coluna))
            return coluna + QStringLiteral("_2");
    }
    // Reached when no unnamed row above uses the column, which is the usual case, since most
    // columns occur in one row.
    return coluna;
}

// The codes of a row's choices, empty for a row without items. A position in the list is not the
// code: CF_COBRANCABANCOINSTRUCAOBAIXA1 offers "0", "2" and "3", so the second choice, at index 1,
// has the code "2". To go from a value to its choice, search this list for it instead of turning
// the value into an index.
QStringList Codigos(const Controle &controle)
{
    QStringList codigos;
    for (const auto &[codigo, legenda] : itens(controle))
        codigos.append(codigo);
    return codigos;
}

// The labels of the same choices. Entry i here belongs to entry i of Codigos, because both walk
// the list from itens() without leaving out or sorting anything; a filter added to one of them
// would have to go into the other too. For a Lista the two results are equal.
QStringList Legendas(const Controle &controle)
{
    QStringList legendas;
    for (const auto &[codigo, legenda] : itens(controle))
        legendas.append(legenda);
    return legendas;
}

} // namespace TabelaConfiguracoes
