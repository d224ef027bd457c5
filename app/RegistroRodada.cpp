/*
 * Builds the run log's lines and appends them to a size-rotated file through spdlog. Each Evento
 * function turns one fact (a run's start or end, a phase, a source left or set aside, a warning, a
 * failure, the monitor's start or end) into an EventoRodada, whose text is key=value pairs with
 * text values quoted by Citado. EventosRodada puts a whole run's events in order, and
 * LinhaRegistro renders one event with the file's own pattern. RegistroRodada::Registrar opens a
 * new single-threaded sink through Gravar on every call and turns any error into a text that is
 * shown once until a write succeeds again.
 */
#include "app/RegistroRodada.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>

#include <spdlog/fmt/fmt.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include "commission/ResumoRodada.h"
#include "plataforma/Arquivos.h"
#include "plataforma/Caminhos.h"

namespace {

// The rotating sink names older files with an index before the extension, so the newest older file
// is telmoraComissao2.1.log.
const char* const kArquivo = "telmoraComissao2.log";
// %l writes the level's full name, so Informacao, Aviso and Erro come out as info, warning and
// error, followed by the event text.
const char* const kPadraoLinha = "%Y-%m-%d %H:%M:%S %l %v";

// Every other byte, accents included, passes unchanged. For example, the text a"b followed by a
// line break becomes "a\"b\n", with a backslash and an n at the end, so every event stays on one
// line.
std::string Citado(const std::string& valor)
{
    std::string citado = "\"";
    for (const char c : valor) {
        switch (c) {
        case '\\':
            citado += "\\\\";
            break;
        case '"':
            citado += "\\\"";
            break;
        case '\r':
            citado += "\\r";
            break;
        case '\n':
            citado += "\\n";
            break;
        case '\t':
            citado += "\\t";
            break;
        default:
            citado += c;
        }
    }
    return citado + '"';
}

// Rounds to two places, so 2.314 becomes 2.31, as in the phase lines.
std::string Segundos(double segundos)
{
    return fmt::format("{:.2f}", segundos);  // a decimal point whatever the locale
}

// Any Icone other than Erro or Aviso, Informacao included, is logged as info.
spdlog::level::level_enum Nivel(Icone nivel)
{
    return nivel == Icone::Erro    ? spdlog::level::err
           : nivel == Icone::Aviso ? spdlog::level::warn
                                   : spdlog::level::info;
}

// The file gets "\n" whatever the platform. LinhaRegistro passes "" so the screen line has no
// ending. Times are formatted in local time.
std::unique_ptr<spdlog::formatter> Formatador(const std::string& fimDeLinha)
{
    return std::make_unique<spdlog::pattern_formatter>(kPadraoLinha, spdlog::pattern_time_type::local, fimDeLinha);
}

// The logger name is left empty because the pattern has no %n.
spdlog::details::log_msg Mensagem(const EventoRodada& evento)
{
    return {evento.momento, spdlog::source_loc{}, "", Nivel(evento.nivel), evento.texto};
}

// The data folder is shared with the workstations: whatever sits under the
// log's name and is not a plain file (a link, a folder) is left alone rather
// than followed or replaced.
void ExigirArquivoComum(const spdlog::filename_t& caminho)
{
    // symlink_status does not follow a link, so the link itself is tested and not its target. A
    // missing file passes, and the sink creates it.
    const auto situacao = std::filesystem::symlink_status(caminho);
    if (std::filesystem::exists(situacao) && !std::filesystem::is_regular_file(situacao))
        throw spdlog::spdlog_ex("não é um arquivo comum");
}

// The reason the summary could not be written; empty when it was.
std::string Gravar(const std::string& pasta, const std::string& caminho, const std::vector<EventoRodada>& eventos,
                   std::size_t tamanhoMaximo, std::size_t arquivosAnteriores)
{
    // The file sink would create a missing folder; the data folder is the suite's, never ours to create.
    if (!PastaExiste(pasta))
        return "a pasta não existe";
    // Keeps only the first failure, whether it comes from a throw or from the error handler.
    std::string erro;
    try {
        spdlog::file_event_handlers eventosArquivo;
        // Throwing spdlog_ex from this handler makes the open fail. The throw lands in the catch
        // below and becomes the returned reason.
        eventosArquivo.before_open = ExigirArquivoComum;
        // The last argument before the handlers, false, means no rotation on open: an existing
        // file is appended to and rotates only once tamanhoMaximo is passed.
        auto arquivo = std::make_shared<spdlog::sinks::rotating_file_sink_st>(
            caminho, tamanhoMaximo, arquivosAnteriores, false, eventosArquivo);
        arquivo->set_formatter(Formatador("\n"));
        spdlog::logger registro("rodada", std::move(arquivo));
        // The logger reports write errors to this handler and does not throw them, so later events
        // are still tried while only the first message is kept.
        registro.set_error_handler([&erro](const std::string& mensagem) {
            if (erro.empty())
                erro = mensagem;
        });
        // Each event keeps its own momento, so the line shows when the event happened, not when it
        // was written.
        for (const EventoRodada& evento : eventos)
            registro.log(evento.momento, spdlog::source_loc{}, Nivel(evento.nivel), evento.texto);
        // The sink is destroyed when this block ends, which closes the file. No handle stays open
        // between calls.
        registro.flush();
    } catch (const std::exception& falha) {
        erro = falha.what();
    }
    return erro;
}

}  // namespace

// Any mode other than Simulacao or Manual is written as residente.
EventoRodada EventoInicio(const ResumoRodada& resumo)
{
    const char* const modo = resumo.modo == ModoRodada::Simulacao ? "simulacao"
                             : resumo.modo == ModoRodada::Manual  ? "manual"
                                                                  : "residente";
    return {resumo.inicio, Icone::Informacao, std::string("inicio modo=") + modo + " banco=" + Citado(resumo.banco)};
}

EventoRodada EventoInicioFase(int numero, std::chrono::system_clock::time_point momento)
{
    return {momento, Icone::Informacao, fmt::format("inicio_fase numero={}", numero)};
}

EventoRodada EventoFase(const ResumoFase& fase, std::chrono::system_clock::time_point momento)
{
    return {momento, Icone::Informacao,
            fmt::format("fase numero={} fontes={} linhas={} segundos={}", fase.numero, fase.fontes, fase.linhas,
                        Segundos(fase.segundos))};
}

EventoRodada EventoDeixada(const FonteDeixada& deixada, std::chrono::system_clock::time_point momento)
{
    return {momento, Icone::Aviso, "deixada fonte=" + Citado(deixada.fonte) + " motivo=" + Citado(deixada.motivo)};
}

EventoRodada EventoSeparada(const std::string& fonte, const std::string& motivo,
                            std::chrono::system_clock::time_point momento)
{
    return {momento, Icone::Aviso, "separada fonte=" + Citado(fonte) + " motivo=" + Citado(motivo)};
}

EventoRodada EventoAviso(const std::string& texto, std::chrono::system_clock::time_point momento)
{
    return {momento, Icone::Aviso, "aviso texto=" + Citado(texto)};
}

EventoRodada EventoFalha(const std::string& texto, std::chrono::system_clock::time_point momento)
{
    return {momento, Icone::Erro, "falha texto=" + Citado(texto)};
}

// Falha is logged as error. Interrompida, or any run that left or set aside a source, is logged as
// warning. For example, an ok run with one separada source is a warning, and a duration of 12.4 s
// prints as 12.40.
EventoRodada EventoFim(const ResumoRodada& resumo)
{
    const std::chrono::duration<double> duracao = resumo.fim - resumo.inicio;
    const char* const resultado = resumo.desfecho == DesfechoRodada::Ok      ? "ok"
                                  : resumo.desfecho == DesfechoRodada::Falha ? "falha"
                                                                             : "interrompida";
    const bool deixou = !resumo.deixadas.empty() || !resumo.separadas.empty();
    const Icone nivel = resumo.desfecho == DesfechoRodada::Falha                    ? Icone::Erro
                        : resumo.desfecho == DesfechoRodada::Interrompida || deixou ? Icone::Aviso
                                                                                    : Icone::Informacao;
    return {resumo.fim, nivel,
            fmt::format("fim segundos={} deixadas={} separadas={} resultado={}", Segundos(duracao.count()),
                        resumo.deixadas.size(), resumo.separadas.size(), resultado)};
}

EventoRodada EventoInicioMonitor(const std::string& programa, const std::string& banco, const std::string& hora,
                                 std::chrono::system_clock::time_point momento)
{
    return {momento, Icone::Informacao,
            "monitor_inicio programa=" + Citado(programa) + " banco=" + Citado(banco) + " hora=" + Citado(hora)};
}

EventoRodada EventoFimMonitor(const std::string& motivo, std::chrono::system_clock::time_point momento)
{
    // The reason is written as it stands, without Citado.
    return {momento, Icone::Informacao, "monitor_fim motivo=" + motivo};
}

EventoRodada EventoTravaRetomada(const std::string& programa, std::chrono::system_clock::time_point momento)
{
    return {momento, Icone::Aviso, "trava_retomada programa=" + Citado(programa)};
}

// Every phase, left or set-aside source and warning carries resumo.fim as its moment; only the
// start carries resumo.inicio.
std::vector<EventoRodada> EventosRodada(const ResumoRodada& resumo)
{
    std::vector<EventoRodada> eventos{EventoInicio(resumo)};
    for (const ResumoFase& fase : resumo.fases)
        eventos.push_back(EventoFase(fase, resumo.fim));
    for (const FonteDeixada& deixada : resumo.deixadas)
        eventos.push_back(EventoDeixada(deixada, resumo.fim));
    for (const FonteDeixada& separada : resumo.separadas)
        eventos.push_back(EventoSeparada(separada.fonte, separada.motivo, resumo.fim));
    for (const std::string& aviso : resumo.avisos)
        eventos.push_back(EventoAviso(aviso, resumo.fim));
    if (resumo.falha)
        eventos.push_back(EventoFalha(*resumo.falha, resumo.fim));
    eventos.push_back(EventoFim(resumo));
    return eventos;
}

// Uses the same pattern as the file with an empty line end.
std::string LinhaRegistro(const EventoRodada& evento)
{
    spdlog::memory_buf_t linha;
    Formatador("")->format(Mensagem(evento), linha);
    return {linha.data(), linha.size()};
}

std::vector<std::string> LinhasRodada(const ResumoRodada& resumo)
{
    std::vector<std::string> linhas;
    for (const EventoRodada& evento : EventosRodada(resumo))
        linhas.push_back(LinhaRegistro(evento));
    return linhas;
}

RegistroRodada::RegistroRodada(std::size_t tamanhoMaximo, std::size_t arquivosAnteriores)
    : tamanhoMaximo_(tamanhoMaximo), arquivosAnteriores_(arquivosAnteriores)
{
}

// For example, "/dados" gets a separator and then the file name. A folder ending in the separator
// gets only the name, and an empty folder gives the bare name.
std::string CaminhoRegistro(const std::string& pasta)
{
    return (pasta.empty() || pasta.back() == kSeparador ? pasta : pasta + kSeparadorTexto) + kArquivo;
}

// Sequence: a failure returns the text, a second failure returns nothing, a success clears the
// flag, and the next failure returns the text again.
std::optional<std::string> RegistroRodada::Registrar(const std::string& pasta, const std::vector<EventoRodada>& eventos)
{
    const std::string caminho = CaminhoRegistro(pasta);
    const std::string erro = Gravar(pasta, caminho, eventos, tamanhoMaximo_, arquivosAnteriores_);
    if (erro.empty()) {
        falhaInformada_ = false;
        return std::nullopt;
    }
    if (falhaInformada_)
        return std::nullopt;
    falhaInformada_ = true;
    return "Não foi possível gravar o log da rodada " + caminho + ": " + erro;
}
