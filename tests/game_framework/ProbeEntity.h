// A test entity that writes every call it receives into a shared log ("name:call") and
// runs the hooks a test gives it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game_framework/Entity.h"

using EventLog = std::vector<std::string>;

class ProbeEntity : public QEL::Entity {
public:
    using Hook = std::function<void(ProbeEntity&)>;

    ProbeEntity(std::string name, EventLog& log) : name(std::move(name)), log(log) {}
    ~ProbeEntity() override { record("destroy"); }

    Entity* create() override { return new ProbeEntity(name, log); }
    void onCreate() override
    {
        ++onCreateCalls;
        record("onCreate");
    }
    void beginFrame() override { run("begin", onBeginFrame); }
    void update(float dt) override
    {
        steps.push_back(dt);
        run("update", onUpdate);
    }
    void onRemove() override { run("remove", onRemoved); }
    void collide(Entity* other, QEL::Vector3* response) override
    {
        responses.push_back(*response);
        run("collide:" + other->getName(), onCollide);
    }
    std::string getName() override { return name; }

    // A sphere of radius 10 at (x, 0, 0).
    ProbeEntity& sphereAt(float x, int32_t mask = 1)
    {
        body.shape = QEL::CollisionBody::Shape::Sphere;
        body.radius = 10.0f;
        body.position = {x, 0.0f, 0.0f};
        body.mask = mask;
        return *this;
    }

    std::string name;
    EventLog& log;
    Hook onBeginFrame, onUpdate, onRemoved, onCollide;
    int onCreateCalls = 0;
    std::vector<float> steps;  // the dt of every update
    std::vector<QEL::Vector3> responses;

private:
    void record(const std::string& call) { log.push_back(name + ":" + call); }
    void run(const std::string& call, const Hook& hook)
    {
        record(call);
        if (hook)
            hook(*this);
    }
};
