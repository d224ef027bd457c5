/*
 * Turns the monitor state into indented JSON with Qt and back, and reads and writes the state
 * file. Writing goes from EstadoMonitor through JsonEstado, with JsonRodada for each run, to
 * SubstituirArquivo. Reading goes from LerEstadoMonitor through LerJsonEstado to Leitor, which
 * throws ErroEstado at the first missing or mistyped field. The kModos and kDesfechos tables serve
 * both directions, so the names written are the names accepted on reading.
 */
#include "app/EstadoMonitor.h"

#include <algorithm>
#include <stdexcept>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "comum/DataHora.h"
#include "plataforma/ArquivoTemporario.h"
#include "plataforma/Arquivos.h"

namespace {

// Written as "versao"; reading refuses any other value, so a file with another version is
// unreadable.
constexpr int kVersao = 1;

// Both directions search this table: a ModoRodada missing from it is written as "" and then
// rejected on reading.
const std::pair<ModoRodada, const char*> kModos[] = {
    {ModoRodada::Residente, "residente"}, {ModoRodada::Manual, "manual"}, {ModoRodada::Simulacao, "simulacao"}};
const std::pair<DesfechoRodada, const char*> kDesfechos[] = {
    {DesfechoRodada::Ok, "ok"}, {DesfechoRodada::Falha, "falha"}, {DesfechoRodada::Interrompida, "interrompida"}};

// Because it derives from std::runtime_error, callers can catch it as the header says;
// LerEstadoMonitor tells it apart so it can pass it on unchanged.
class ErroEstado : public std::runtime_error {
public:
    explicit ErroEstado(const std::string& arquivo)
        : std::runtime_error("O arquivo de situação " + arquivo + " não pôde ser lido.")
    {
    }
};

QString Q(const std::string& texto)
{
    return QString::fromStdString(texto);
}

// An absent time is written as JSON null, which MomentoOuNulo reads back as absent.
QJsonValue JsonInstante(const std::optional<Instante>& instante)
{
    return instante ? QJsonValue(Q(TextoInstante(*instante))) : QJsonValue();
}

QJsonValue JsonTexto(const std::optional<std::string>& texto)
{
    return texto ? QJsonValue(Q(*texto)) : QJsonValue();
}

QJsonArray JsonGrupos(const std::vector<FontesPorMotivo>& grupos)
{
    QJsonArray lista;
    for (const FontesPorMotivo& grupo : grupos) {
        QJsonArray fontes;
        for (const std::string& fonte : grupo.fontes)
            fontes.append(Q(fonte));
        lista.append(QJsonObject{
            {"motivo", Q(grupo.motivo)}, {"quantidade", static_cast<double>(grupo.quantidade)}, {"fontes", fontes}});
    }
    return lista;
}

QJsonArray JsonFases(const std::vector<ResumoFase>& fases)
{
    QJsonArray lista;
    for (const ResumoFase& fase : fases)
        lista.append(QJsonObject{{"numero", fase.numero},
                                 {"fontes", static_cast<double>(fase.fontes)},
                                 {"linhas", static_cast<double>(fase.linhas)},
                                 {"segundos", fase.segundos}});
    return lista;
}

// Reading: whatever is missing or of the wrong kind makes the file unreadable.
class Leitor {
public:
    // arquivo_ is only a reference to the caller's string, so a Leitor must not outlive it;
    // LerJsonEstado keeps both in one scope.
    explicit Leitor(const std::string& arquivo) : arquivo_(arquivo) {}

    QJsonObject Objeto(const QJsonValue& valor) const
    {
        Exigir(valor.isObject());
        return valor.toObject();
    }
    QJsonArray Lista(const QJsonValue& valor) const
    {
        Exigir(valor.isArray());
        return valor.toArray();
    }
    // Requires a JSON number, the only numeric kind QJsonValue has, and converts it with
    // toInteger.
    long long Inteiro(const QJsonValue& valor) const
    {
        Exigir(valor.isDouble());
        return valor.toInteger();
    }
    std::string Texto(const QJsonValue& valor) const
    {
        Exigir(valor.isString());
        return valor.toString().toStdString();
    }
    std::optional<std::string> TextoOuNulo(const QJsonValue& valor) const
    {
        if (valor.isNull())
            return std::nullopt;
        return Texto(valor);
    }
    // Parses the ISO 8601 text that TextoInstante writes, offset included, and keeps whole seconds
    // since the epoch; "2024-05-07T07:05:12-03:00" becomes the instant 10:05:12 UTC. Text that is
    // not a valid date throws.
    Instante Momento(const QJsonValue& valor) const
    {
        const QDateTime momento = QDateTime::fromString(Q(Texto(valor)), Qt::ISODate);
        Exigir(momento.isValid());
        return Instante(std::chrono::seconds(momento.toSecsSinceEpoch()));
    }
    std::optional<Instante> MomentoOuNulo(const QJsonValue& valor) const
    {
        if (valor.isNull())
            return std::nullopt;
        return Momento(valor);
    }
    // Finds the code whose name equals the text by a linear search; a text that matches no entry
    // makes the file unreadable.
    template <class T, std::size_t N>
    T Nome(const std::pair<T, const char*> (&nomes)[N], const QJsonValue& valor) const
    {
        const std::string texto = Texto(valor);
        for (const auto& [codigo, nome] : nomes)
            if (texto == nome)
                return codigo;
        throw ErroEstado(arquivo_);
    }
    void Exigir(bool valido) const
    {
        if (!valido)
            throw ErroEstado(arquivo_);
    }

    std::vector<FontesPorMotivo> Grupos(const QJsonValue& valor) const
    {
        std::vector<FontesPorMotivo> grupos;
        for (const auto& item : Lista(valor)) {
            const QJsonObject grupo = Objeto(item);
            // quantidade is read as stored and may exceed the number of names listed, since
            // ContarFonte names at most kNomeadas.
            FontesPorMotivo lido{Texto(grupo["motivo"]), Inteiro(grupo["quantidade"]), {}};
            for (const auto& fonte : Lista(grupo["fontes"]))
                lido.fontes.push_back(Texto(fonte));
            grupos.push_back(std::move(lido));
        }
        return grupos;
    }

    RodadaArquivada Rodada(const QJsonObject& objeto) const
    {
        RodadaArquivada rodada;
        rodada.pid = Inteiro(objeto["pid"]);
        rodada.inicio = Momento(objeto["inicio"]);
        rodada.fim = MomentoOuNulo(objeto["fim"]);
        rodada.modo = Nome(kModos, objeto["modo"]);
        // "andamento" has no entry in kDesfechos: it leaves desfecho empty, the under-way state,
        // and any other text must be a desfecho's name.
        if (Texto(objeto["resultado"]) != "andamento")
            rodada.desfecho = Nome(kDesfechos, objeto["resultado"]);
        rodada.fase = static_cast<int>(Inteiro(objeto["fase"]));
        rodada.posicao = Inteiro(objeto["posicao"]);
        rodada.maximo = Inteiro(objeto["maximo"]);
        rodada.falha = TextoOuNulo(objeto["falha"]);
        for (const auto& item : Lista(objeto["fases"])) {
            const QJsonObject fase = Objeto(item);
            Exigir(fase["segundos"].isDouble());
            rodada.fases.push_back({static_cast<int>(Inteiro(fase["numero"])), Inteiro(fase["fontes"]),
                                    Inteiro(fase["linhas"]), fase["segundos"].toDouble()});
        }
        rodada.deixadas = Grupos(objeto["deixadas"]);
        rodada.separadas = Grupos(objeto["separadas"]);
        return rodada;
    }

private:
    const std::string& arquivo_;
};

}  // namespace

// Adds the lines of every phase entry numbered tipo + 4, so tipo 1 sums phase 5 and tipo 3 sums
// phase 7; a type with no such phase gives 0.
long long RodadaArquivada::LinhasDoTipo(int tipo) const
{
    long long linhas = 0;
    for (const ResumoFase& f : fases)
        if (f.numero == tipo + 4)
            linhas += f.linhas;
    return linhas;
}

// A new reason is appended, so groups keep the order in which reasons first came; the count always
// grows, but names stop at kNomeadas. Seven sources with one reason give quantidade 7 and the
// first five names.
void ContarFonte(std::vector<FontesPorMotivo>& grupos, const std::string& motivo, const std::string& fonte)
{
    auto grupo = std::find_if(grupos.begin(), grupos.end(),
                              [&](const FontesPorMotivo& g) { return g.motivo == motivo; });
    if (grupo == grupos.end())
        grupo = grupos.insert(grupos.end(), FontesPorMotivo{motivo, 0, {}});
    ++grupo->quantidade;
    if (grupo->fontes.size() < FontesPorMotivo::kNomeadas)
        grupo->fontes.push_back(fonte);
}

std::string TextoInstante(Instante instante)
{
    const auto segundos = std::chrono::duration_cast<std::chrono::seconds>(instante.time_since_epoch()).count();
    const QDateTime local = QDateTime::fromSecsSinceEpoch(segundos);
    // fromSecsSinceEpoch gives local time; re-expressing it at its own UTC offset makes the ISO
    // text carry that offset, such as "-03:00", without changing the clock time.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate).toStdString();
}

std::string TextoModo(ModoRodada modo)
{
    for (const auto& [codigo, nome] : kModos)
        if (codigo == modo)
            return nome;
    return "";
}

std::string TextoResultado(const RodadaArquivada& rodada)
{
    if (!rodada.desfecho)
        return "andamento";
    for (const auto& [codigo, nome] : kDesfechos)
        if (codigo == *rodada.desfecho)
            return nome;
    return "";
}

std::string TextoTela(Instante instante)
{
    return DataHora::DeTimeT(std::chrono::system_clock::to_time_t(instante)).FormatoTela();
}

std::string DescricaoResultado(const RodadaArquivada& rodada)
{
    if (!rodada.desfecho)
        return "em andamento";
    switch (*rodada.desfecho) {
    case DesfechoRodada::Ok:
        // An Ok run is told apart by whether any source was left or set aside.
        return rodada.deixadas.empty() && rodada.separadas.empty() ? "concluída"
                                                                   : "concluída com fontes deixadas ou separadas";
    case DesfechoRodada::Falha:
        return "falhou";
    case DesfechoRodada::Interrompida:
        return "interrompida";
    }
    return "";
}

std::string ResultadoBreve(const RodadaArquivada& rodada)
{
    // Only the Ok-with-sources case gets a shorter text; every other case uses
    // DescricaoResultado's words.
    if (rodada.desfecho == DesfechoRodada::Ok && (!rodada.deixadas.empty() || !rodada.separadas.empty()))
        return "com avisos";
    return DescricaoResultado(rodada);
}

QJsonObject JsonRodada(const RodadaArquivada& rodada)
{
    // Each key here is one that Leitor::Rodada requires, so adding or renaming a key means
    // changing both.
    return QJsonObject{{"pid", static_cast<double>(rodada.pid)},
                       {"inicio", Q(TextoInstante(rodada.inicio))},
                       {"fim", JsonInstante(rodada.fim)},
                       {"modo", Q(TextoModo(rodada.modo))},
                       {"resultado", Q(TextoResultado(rodada))},
                       {"fase", rodada.fase},
                       {"posicao", static_cast<double>(rodada.posicao)},
                       {"maximo", static_cast<double>(rodada.maximo)},
                       {"falha", JsonTexto(rodada.falha)},
                       {"fases", JsonFases(rodada.fases)},
                       {"deixadas", JsonGrupos(rodada.deixadas)},
                       {"separadas", JsonGrupos(rodada.separadas)}};
}

std::string JsonEstado(const EstadoMonitor& estado)
{
    QJsonObject objeto{{"versao", kVersao}};
    // An absent monitor is written as an explicit null: the reader treats only null as absent, and
    // a missing key makes the file unreadable.
    if (estado.monitor)
        objeto["monitor"] = QJsonObject{{"pid", static_cast<double>(estado.monitor->pid)},
                                        {"inicio", Q(TextoInstante(estado.monitor->inicio))},
                                        {"hora", Q(estado.monitor->hora)}};
    else
        objeto["monitor"] = QJsonValue();
    QJsonArray rodadas;
    for (const RodadaArquivada& rodada : estado.rodadas)
        rodadas.append(JsonRodada(rodada));
    objeto["rodadas"] = rodadas;
    return QJsonDocument(objeto).toJson(QJsonDocument::Indented).toStdString();
}

EstadoMonitor LerJsonEstado(const std::string& json, const std::string& arquivo)
{
    const Leitor leitor(arquivo);
    // fromJson returns a null document on a syntax error; that is not an object, so the next line
    // throws. The version is checked before any other field.
    const QJsonDocument documento = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    leitor.Exigir(documento.isObject());
    const QJsonObject raiz = documento.object();
    leitor.Exigir(leitor.Inteiro(raiz["versao"]) == kVersao);
    EstadoMonitor estado;
    if (!raiz["monitor"].isNull()) {
        const QJsonObject monitor = leitor.Objeto(raiz["monitor"]);
        estado.monitor = MonitorArquivado{leitor.Inteiro(monitor["pid"]), leitor.Momento(monitor["inicio"]),
                                          leitor.Texto(monitor["hora"])};
    }
    for (const auto& rodada : leitor.Lista(raiz["rodadas"]))
        estado.rodadas.push_back(leitor.Rodada(leitor.Objeto(rodada)));
    return estado;
}

EstadoMonitor LerEstadoMonitor(const std::string& arquivo)
{
    // The state is empty only when neither a file nor a folder stands at the path; a folder goes
    // on to reading, and any failure there becomes ErroEstado.
    if (!ArquivoExiste(arquivo) && !PastaExiste(arquivo))
        return {};
    try {
        return LerJsonEstado(LerArquivo(arquivo), arquivo);
    } catch (const ErroEstado&) {
        throw;
    } catch (const std::exception&) {
        throw ErroEstado(arquivo);
    }
}

void GravarEstadoMonitor(const std::string& arquivo, const EstadoMonitor& estado)
{
    // The runs are written as given; nothing here trims them to kRodadasGuardadas.
    SubstituirArquivo(arquivo, JsonEstado(estado));
}
