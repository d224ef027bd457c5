/*
 * Turns the program's words into a LinhaComando. QCommandLineParser reads the options; help and
 * version take precedence; otherwise the first positional word is looked up in the command table,
 * each option given is checked against the commands that own it, and the command's own check
 * judges the remaining words. Any failure becomes UsoInvalido with a message naming the first
 * problem found.
 */
#include "comum/Texto.h"
#include "frentes/entrada/LinhaComando.h"

#include <algorithm>
#include <cctype>

#include <QCommandLineParser>
#include <QStringList>

namespace {

// The options registered in LerLinhaComando carry no descriptions, so this text alone is the help,
// and it changes together with the options and the command table.
const char* const kUso =
    "Uso: telmoraComissao2.exe [opções] [manual | simular | explicar TIPO NÚMERO | situacao]\n"
    "\n"
    "Mantém em dia as comissões de vendedores do banco de dados do sistema.\n"
    "Sem argumento, é o monitor residente da instalação: roda uma vez por dia,\n"
    "na hora gravada no banco. Com \"manual\" (maiúsculas ou minúsculas), roda\n"
    "uma vez, em seguida, e termina.\n"
    "Com \"simular\", faz a rodada inteira sem deixar nada gravado e mostra o que\n"
    "ela mudaria. Com \"explicar NF <número>\", \"explicar duplicata <id>\" ou\n"
    "\"explicar acerto <id>\", mostra como a rodada chega a cada comissão dessa\n"
    "fonte e o que está no banco, também sem deixar nada gravado.\n"
    "Com \"situacao\", diz como está o monitor: se há um residente, se há uma\n"
    "rodada em andamento (nesta ou em outra instalação), as últimas rodadas, o\n"
    "que está pendente, a próxima hora e a atualização; só lê, sem trava.\n"
    "\n"
    "Opções:\n"
    "  -h, --help             mostra este texto e termina\n"
    "  -v, --version          mostra a versão do programa e termina\n"
    "  --instalacao PASTA     age como o programa PASTA/Bin/telmoraComissao2.exe\n"
    "  --csv ARQUIVO          com simular: grava também as linhas por fonte em\n"
    "                         ARQUIVO, para uma planilha (UTF-8 com BOM)\n"
    "  --json                 com explicar ou situacao: a saída em JSON\n"
    "  --metricas ARQUIVO     grava as métricas de cada rodada em ARQUIVO, no\n"
    "                         formato de texto do Prometheus\n"
    "\n"
    "Variáveis de ambiente:\n"
    "  ISC_USER, ISC_PASSWORD usuário e senha da conexão com o banco, quando\n"
    "                         diferem dos do sistema\n"
    "  TELMORA_METRICAS       o arquivo de métricas, quando --metricas não é dado\n"
    "\n"
    "Códigos de saída:\n"
    "  0   a rodada terminou, ou o programa terminou em ordem\n"
    "  1   a rodada falhou, ou o monitor residente perdeu a conexão com o banco\n"
    "  2   o programa não pôde iniciar\n"
    "  3   a rodada foi interrompida por um pedido de término\n"
    "  4   outro monitor está rodando neste banco; nada foi feito\n"
    "  5   a fonte pedida a explicar não existe no banco\n"
    "  64  opção ou palavra desconhecida, opção sem valor, palavra a mais,\n"
    "      explicar mal escrito ou identificador que não é um número\n"
    "\n"
    "Códigos de saída de situacao (os dos plugins de monitoramento):\n"
    "  0   a última rodada terminou bem e nenhuma está atrasada\n"
    "  1   a última rodada deixou ou separou fontes, ou o monitor residente\n"
    "      não roda há mais de 26 horas\n"
    "  2   a última rodada falhou ou foi interrompida\n"
    "  3   a situação não pôde ser lida (sem instalação, banco inacessível)\n"
    "\n"
    "Exemplos de situacao:\n"
    "  $ telmoraComissao2.exe situacao\n"
    "  OK: última rodada concluída em 07/05/2024 07:05:40; próxima às 7h | notas=0 duplicatas=3 acertos=0 "
    "bloqueadas=2 estornos=0\n"
    "  Monitor residente: em execução (pid 812) desde 06/05/2024 18:02:11\n"
    "  Rodada em andamento: nenhuma\n"
    "  Pendentes: 0 NFs, 3 duplicatas, 0 acertos, 2 comissões bloqueadas por canhoto, 0 NFs com\n"
    "  adiantamento a estornar\n"
    "  Próxima rodada: 08/05/2024 07:00:00\n"
    "  Atualização: em dia\n"
    "  Últimas rodadas:\n"
    "    07/05/2024 07:05:12 a 07/05/2024 07:05:40, residente, concluída; linhas tipo 1: 340, tipo 2: 12, "
    "tipo 3: 0\n"
    "  $ telmoraComissao2.exe --json situacao\n"
    "  {\"codigo\": 0, \"resumo\": \"OK: ...\", \"monitor\": {\"residente\": true, \"pid\": 812, ...},\n"
    "   \"em_andamento\": null, \"no_banco\": [], \"pendencias\": {\"notas\": 0, ...}, \"rodadas\": [...]}\n";

std::vector<std::string> Textos(const QStringList& lista)
{
    std::vector<std::string> textos;
    for (const QString& texto : lista)
        textos.push_back(texto.toStdString());
    return textos;
}

// Qt's own error text is in English. An option without its value can only
// be the last word.
std::string MotivoUsoInvalido(const QCommandLineParser& leitor, const std::vector<std::string>& linha)
{
    const QStringList desconhecidas = leitor.unknownOptionNames();
    // No unknown option means a value is missing after the last word; any last word other than
    // --csv or --metricas is taken as --instalacao, the remaining option that needs a value.
    if (desconhecidas.isEmpty())
        return linha.back() == "--csv"        ? "Falta o arquivo da opção --csv."
               : linha.back() == "--metricas" ? "Falta o arquivo da opção --metricas."
                                              : "Falta a pasta da opção --instalacao.";
    const QString& nome = desconhecidas.front();
    // unknownOptionNames gives names without dashes: a one-letter name is shown with one dash and
    // any other with two. Only the first unknown option is named.
    return "Opção desconhecida: " + std::string(nome.size() == 1 ? "-" : "--") + nome.toStdString();
}

std::string Minusculo(std::string texto)
{
    // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative
    // values.
    for (char& c : texto)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return texto;
}

bool Numero(const std::string& texto)
{
    // At most 18 digits: 999999999999999999 is below the signed 64-bit limit of about 9.22e18, so
    // the identifier always fits. Empty text fails.
    return !texto.empty() && texto.size() <= 18 &&
           std::all_of(texto.begin(), texto.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A word as the one line of an error shows it: control characters as "?",
// and a long word cut at a character's start.
std::string PalavraMostrada(const std::string& palavra)
{
    constexpr std::size_t kMaximo = 40;
    std::string mostrada;
    // Each byte below 0x20 becomes one ?, so the length in bytes is unchanged.
    for (const char c : palavra)
        mostrada += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (mostrada.size() <= kMaximo)
        return mostrada;
    std::size_t corte = kMaximo;
    // Here mostrada has more than 40 bytes, so index 40 exists; stepping back over 10xxxxxx
    // continuation bytes puts the cut before a character, never inside one.
    while (corte > 0 && (static_cast<unsigned char>(mostrada[corte]) & 0xC0) == 0x80)
        --corte;
    return mostrada.substr(0, corte) + "…";
}

// The words after a command word: empty when they are right, else why not.
using MotivoPalavras = std::string (*)(const std::vector<std::string>& palavras);

std::string SemOutrasPalavras(const std::vector<std::string>& palavras)
{
    // palavras[0] is the command word itself, so any second word is extra; only the first extra
    // one is shown, e.g. manual foo bar gives Palavra a mais: foo.
    return palavras.size() > 1 ? "Palavra a mais: " + PalavraMostrada(palavras[1]) : "";
}

std::string MotivoExplicar(const std::vector<std::string>& palavras)
{
    // Only the type word is lower-cased, so NF, nf and Nf all pass, while the invoice number keeps
    // its case, as in 12345-A.
    const std::string tipo = palavras.size() > 1 ? Minusculo(palavras[1]) : "";
    // Exactly three words: explicar, the type and the identifier; any other count gets this same
    // usage message.
    if (palavras.size() != 3 || (tipo != "nf" && tipo != "duplicata" && tipo != "acerto"))
        return "Use explicar NF <número>, explicar duplicata <id> ou explicar acerto <id>.";
    // An invoice number is the suite's text ("12345-A"); the others are identifiers.
    if (tipo != "nf" && !Numero(palavras[2]))
        return "O identificador a explicar deve ser um inteiro positivo: " + palavras[2];
    return "";
}

// The program's command words (any letter case), the options that belong
// to them alone, and the check of the words that follow. Without a word the
// program is the resident monitor.
struct Comando {
    const char* palavra;  // lower case
    // Option names without dashes, as optionNames reports them; an option listed under no command
    // is allowed with any.
    std::vector<std::string> opcoes;
    MotivoPalavras motivo;
};

const std::vector<Comando>& Comandos()
{
    // Built once; the order of entries sets the order in which MotivoOpcao names an option's
    // owners, e.g. --json with simular names explicar ou situacao.
    static const std::vector<Comando> comandos = {
        {"manual", {}, SemOutrasPalavras},
        {"simular", {"csv"}, SemOutrasPalavras},
        {"explicar", {"json"}, MotivoExplicar},
        {"situacao", {"json"}, SemOutrasPalavras},
    };
    return comandos;
}

// "A opção --json só vale com explicar." when the option belongs to commands
// other than this one; empty when it is free or this command's.
std::string MotivoOpcao(const std::string& opcao, const Comando* comando)
{
    std::string donos;
    for (const Comando& outro : Comandos()) {
        if (std::find(outro.opcoes.begin(), outro.opcoes.end(), opcao) == outro.opcoes.end())
            continue;
        // The option belongs to the chosen command: accepted at once, whatever other owners it
        // has.
        if (&outro == comando)
            return "";
        AcrescentarItem(donos, " ou ", std::string(outro.palavra));
    }
    // An option no command lists (instalacao, metricas, help, version) leaves donos empty. With
    // comando null, any listed option is refused, since no entry's address is null.
    return donos.empty() ? "" : "A opção --" + opcao + " só vale com " + donos + ".";
}

std::string MotivoComandoInvalido(const std::vector<std::string>& palavras, const QStringList& opcoesDadas)
{
    const Comando* comando = nullptr;
    // Stops at the first failure, in this order: the command word, then each option as given, then
    // the command's words.
    if (!palavras.empty()) {
        const std::string palavra = Minusculo(palavras.front());
        const auto& comandos = Comandos();
        const auto achado = std::find_if(comandos.begin(), comandos.end(),
                                         [&palavra](const Comando& c) { return palavra == c.palavra; });
        if (achado == comandos.end())
            return "Palavra desconhecida: " + PalavraMostrada(palavras.front());
        comando = &*achado;
    }
    for (const QString& opcao : opcoesDadas) {
        const std::string motivo = MotivoOpcao(opcao.toStdString(), comando);
        if (!motivo.empty())
            return motivo;
    }
    // The command's check receives all positional words, the command word at index 0 included.
    return comando != nullptr ? comando->motivo(palavras) : "";
}

}  // namespace

LinhaComando LerLinhaComando(const std::vector<std::string>& linha)
{
    QCommandLineParser leitor;
    // Descriptions stay empty since help shows kUso; each name pair also accepts the short forms
    // -h and -v.
    const QCommandLineOption ajuda({"h", "help"}, "");
    const QCommandLineOption versao({"v", "version"}, "");
    const QCommandLineOption instalacao("instalacao", "", "PASTA");
    const QCommandLineOption csv("csv", "", "ARQUIVO");
    const QCommandLineOption json("json", "");
    const QCommandLineOption metricas("metricas", "", "ARQUIVO");
    leitor.addOptions({ajuda, versao, instalacao, csv, json, metricas});

    QStringList argumentos;
    for (const std::string& argumento : linha)
        argumentos << QString::fromStdString(argumento);
    LinhaComando lida;
    // A failed parse returns here, before help or version is looked at, even if one of them was
    // given.
    if (!leitor.parse(argumentos)) {
        lida.acao = LinhaComando::Acao::UsoInvalido;
        lida.erro = MotivoUsoInvalido(leitor, linha);
        return lida;
    }
    if (leitor.isSet(ajuda))
        lida.acao = LinhaComando::Acao::MostrarAjuda;
    else if (leitor.isSet(versao))
        lida.acao = LinhaComando::Acao::MostrarVersao;
    if (leitor.isSet(instalacao))
        lida.instalacao = leitor.value(instalacao).toStdString();
    lida.argumentos = Textos(leitor.positionalArguments());
    // Qt returns empty text for an absent option, so csv and metricas are empty when not given.
    lida.csv = leitor.value(csv).toStdString();
    lida.json = leitor.isSet(json);
    lida.metricas = leitor.value(metricas).toStdString();
    // Help and version skip the command checks, so e.g. --help --json with no command word still
    // shows help.
    if (lida.acao == LinhaComando::Acao::Monitorar) {
        lida.erro = MotivoComandoInvalido(lida.argumentos, leitor.optionNames());
        if (!lida.erro.empty())
            lida.acao = LinhaComando::Acao::UsoInvalido;
    }
    return lida;
}

std::string TextoUso()
{
    return kUso;
}

std::string TextoVersao()
{
    return std::string("telmoraComissao2 ") + TELMORA_VERSAO + "\n";
}
